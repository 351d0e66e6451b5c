#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace quarmel {

// The guide inside the program, so that F1 shows it wherever no web browser starts: its pages
// with their links, Back and Home, and a button that opens the page shown in the web browser.
// A guide that is missing is named with the file looked for.
class TfrmHelp : public QDialog {
    Q_OBJECT
public:
    // Shows the page at file (a path beside the program, or absolute).
    explicit TfrmHelp(const QString& file, QWidget* parent = nullptr);

    QString shownFile() const;

private:
    void openInBrowser();

    QTextBrowser* txtGuide;
};

// Shows the guide's page in the help window of parent, made on first use and brought to the
// front after.
void ShowGuide(QWidget* parent, const QString& file);

} // namespace quarmel
