/*
 * Gives TPrompter its standard answers and holds the one prompter in use. Message boxes take the
 * program title as caption and return the button clicked. File and folder choices go through
 * QFileDialog and give empty text on cancel.
 */
#include "dialogs/Prompter.h"

#include "dialogs/InputStringDialog.h"

#include <QFileDialog>
#include <QPushButton>

namespace quarmel {

namespace {

// A function-local static, so the default prompter exists from the first call, whatever the order
// of static initialisation.
std::unique_ptr<TPrompter>& installed() {
    static std::unique_ptr<TPrompter> prompter = std::make_unique<TPrompter>();
    return prompter;
}

} // namespace

QMessageBox::StandardButton TPrompter::message(QWidget* parent, QMessageBox::Icon icon,
                                               const QString& text,
                                               QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, ProgramTitle(), text, buttons, parent);
    // For standard buttons, exec returns the value of the button clicked, so the cast gives the
    // answer directly.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton TPrompter::choice(QWidget* parent, QMessageBox::Icon icon,
                                              const QString& text, const Captions& buttons) {
    QMessageBox box(icon, ProgramTitle(), text, QMessageBox::NoButton, parent);
    // Each pair adds a standard button, so the answer keeps that button's role while only its text
    // changes.
    for (const auto& [button, caption] : buttons)
        box.addButton(button)->setText(caption);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString TPrompter::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString TPrompter::saveFileName(QWidget* parent, const QString& caption, const QString& path,
                                const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(parent, caption, path, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(defaultSuffix);
    // value(0) gives empty text when no file was selected.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString TPrompter::folderName(QWidget* parent, const QString& caption, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

QString TPrompter::inputText(QWidget* parent, const QString& showcaption, const QString& initial,
                             bool exists) {
    return InputString(showcaption, initial, TStringType::stString, exists, parent);
}

TPrompter& Prompter() {
    return *installed();
}

// The previous prompter is destroyed here, so a reference to it from an earlier Prompter() call
// must not outlive this call.
void SetPrompter(std::unique_ptr<TPrompter> prompter) {
    installed() = std::move(prompter);
}

} // namespace quarmel
