/*
 * Shows the HTML guide in a QTextBrowser with Back, Home, web browser and Close buttons, keeping
 * one window per parent. ShowGuide looks for an existing window by object name among parent's
 * direct children. If none exists, it makes one that deletes itself on close, so reopening after a
 * close loads the page afresh.
 */
#include "dialogs/HelpWindow.h"

#include "dialogs/DialogKit.h"
#include "util/AppUtils.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace quarmel {

namespace {

constexpr int Width = 820;
constexpr int Height = 640;
const char* const WindowName = "frmHelp";

} // namespace

TfrmHelp::TfrmHelp(const QString& file, QWidget* parent)
    : QDialog(parent)
    , txtGuide(Named(new QTextBrowser(this), "txtGuide")) {
    setObjectName(QString::fromLatin1(WindowName));
    setWindowTitle(QStringLiteral("Quarmel guide"));
    // Links within the guide stay in the window; those to the web open in the browser.
    txtGuide->setOpenExternalLinks(true);
    auto* back = NewButton(this, "btnBack", QStringLiteral("&Back"));
    auto* home = NewButton(this, "btnHome", QStringLiteral("&Home"));
    auto* browser = NewButton(this, "btnOpenInBrowser", QStringLiteral("Open in &web browser"));
    auto* close = NewButton(this, "btnClose", QStringLiteral("&Close"));
    // Back starts disabled; the backwardAvailable connection below enables it once there is
    // history to go back to.
    back->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(home);
    buttons->addStretch(1);
    buttons->addWidget(browser);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtGuide, 1);
    layout->addLayout(buttons);
    resize(Width, Height);

    connect(txtGuide, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(back, &QPushButton::clicked, txtGuide, &QTextBrowser::backward);
    connect(home, &QPushButton::clicked, txtGuide, &QTextBrowser::home);
    connect(browser, &QPushButton::clicked, this, &TfrmHelp::openInBrowser);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // A relative file is taken beside the program, and absoluteFilePath leaves an absolute one as
    // it is.
    const QString path = QDir(ProgramFolder()).absoluteFilePath(file);
    if (QFileInfo(path).isFile()) {
        txtGuide->setSource(QUrl::fromLocalFile(path));
    } else {
        txtGuide->setPlainText(QStringLiteral("The guide is missing: %1 was not found.").arg(path));
        // Without a loaded page there is no source URL to open, so the browser button is turned
        // off.
        browser->setEnabled(false);
    }
}

QString TfrmHelp::shownFile() const {
    // Empty when the guide was missing and no page was loaded.
    return txtGuide->source().toLocalFile();
}

void TfrmHelp::openInBrowser() {
    QDesktopServices::openUrl(txtGuide->source());
}

void ShowGuide(QWidget* parent, const QString& file) {
    // parent must not be null, since it is dereferenced. An existing window keeps the page it has:
    // file is used only when a new window is made.
    auto* window =
        parent->findChild<TfrmHelp*>(QString::fromLatin1(WindowName), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new TfrmHelp(file, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace quarmel
