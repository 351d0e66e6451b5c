#include "dialogs/Prompter.h"

#include <QFileDialog>
#include <QInputDialog>

namespace quarmel {

namespace {

std::unique_ptr<TPrompter>& installed() {
    static std::unique_ptr<TPrompter> prompter = std::make_unique<TPrompter>();
    return prompter;
}

} // namespace

QMessageBox::StandardButton TPrompter::message(QWidget* parent, QMessageBox::Icon icon,
                                               const QString& text,
                                               QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, ProgramTitle(), text, buttons, parent);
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
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString TPrompter::folderName(QWidget* parent, const QString& caption, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

QString TPrompter::inputText(QWidget* parent, const QString& showcaption, const QString& initial,
                             bool exists) {
    const QString hint = exists ? QStringLiteral("This name is already used. Please enter another.")
                                : QStringLiteral("Please enter the %1.").arg(showcaption.toLower());
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, showcaption, hint, QLineEdit::Normal, initial, &ok);
    return ok ? text : QString();
}

TPrompter& Prompter() {
    return *installed();
}

void SetPrompter(std::unique_ptr<TPrompter> prompter) {
    installed() = std::move(prompter);
}

} // namespace quarmel
