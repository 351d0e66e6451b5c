#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace quarmel {

// Every question the program asks through a standard box or file dialog goes through here, so
// that tests can answer in the user's place.
class TPrompter {
public:
    virtual ~TPrompter() = default;

    // A message box captioned with the program title.
    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons);
    // A message box whose buttons show the captions given in place of the standard ones.
    using Captions = std::vector<std::pair<QMessageBox::StandardButton, QString>>;
    virtual QMessageBox::StandardButton choice(QWidget* parent, QMessageBox::Icon icon,
                                               const QString& text, const Captions& buttons);
    // The chosen file, or empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter);
    // The chosen file, or empty when cancelled. The dialog itself asks nothing about existing
    // files: callers ask their own question.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& path,
                                 const QString& filter, const QString& defaultSuffix);
    // The chosen folder, or empty when cancelled.
    virtual QString folderName(QWidget* parent, const QString& caption, const QString& folder);
    // A name typed into the name input dialog, or empty when cancelled. showcaption names the
    // thing asked for; exists says that the name just given is taken.
    virtual QString inputText(QWidget* parent, const QString& showcaption, const QString& initial,
                              bool exists);
};

// The prompter in use; the standard dialogs unless SetPrompter installed another.
TPrompter& Prompter();
void SetPrompter(std::unique_ptr<TPrompter> prompter);

// The program title, the caption of every message box.
inline QString ProgramTitle() {
    return QStringLiteral("Quarmel");
}

} // namespace quarmel
