/*
 * Builds the About box by hand at fixed pixel positions. A version panel holds the picture, title,
 * version, maker and home-page link, followed by a sunken line and a button panel with Quit. The
 * three panel heights add up to the fixed height given to SetFixedFrame. showEvent recentres the
 * box each time it appears, and ShowAboutBox runs it modally.
 */
#include "dialogs/AboutDialog.h"

#include "dialogs/DialogLook.h"
#include "dialogs/LinkLabel.h"
#include "dialogs/Prompter.h"
#include "util/AppUtils.h"
#include "util/Version.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace quarmel {

namespace {

// These fix the dialog at 540 wide and 161 + 2 + 40 = 203 pixels tall.
constexpr int BoxWidth = 540;
constexpr int VersionPanelHeight = 161;
constexpr int BevelHeight = 2;
constexpr int ButtonPanelHeight = 40;
constexpr int TextLeft = 224;

// Places a label by its top-left point and sizes it to its text. Callers that later change the
// label's pixmap or font must call adjustSize again.
QLabel* label(const QString& text, const char* name, QWidget* parent, QPoint at) {
    auto* created = new QLabel(text, parent);
    created->setObjectName(QString::fromLatin1(name));
    created->move(at);
    created->adjustSize();
    return created;
}

} // namespace

QString MakerHomePage() {
    return QStringLiteral(QUARMEL_HOMEPAGE);
}

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    SetFixedFrame(*this, BoxWidth, VersionPanelHeight + BevelHeight + ButtonPanelHeight);

    auto* pVersion = new QWidget(this);
    pVersion->setObjectName(QStringLiteral("pVersion"));
    pVersion->setGeometry(0, 0, BoxWidth, VersionPanelHeight);

    auto* imgAbout = label({}, "imgAbout", pVersion, {8, 6});
    imgAbout->setPixmap(QPixmap(ProgramFolder() + QStringLiteral("about.svg")));
    // The label was sized for empty text, so it is sized again to fit the picture.
    imgAbout->adjustSize();

    QLabel* lTitle = label(ProgramTitle(), "lTitle", pVersion, {TextLeft, 16});
    QFont titleFont = lTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSize(20);
    lTitle->setFont(titleFont);
    lTitle->adjustSize();
    const QLabel* lVersion =
        label(QStringLiteral("Version:"), "lVersion", pVersion, {TextLeft, 64});
    // The version number starts 6 pixels right of the "Version:" caption, whose width is known
    // only after label has adjusted its size.
    label(GetVersionText(), "lblVersion", pVersion, {TextLeft + lVersion->width() + 6, 64});
    label(QStringLiteral("Made by kitzo"), "lblMaker", pVersion, {TextLeft, 94});
    auto* lblURL = new TLinkLabel(MakerHomePage(), pVersion);
    lblURL->setObjectName(QStringLiteral("lblURL"));
    lblURL->move(TextLeft, 116);
    lblURL->adjustSize();

    auto* Bevel2 = new QFrame(this);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setFrameShape(QFrame::HLine);
    Bevel2->setFrameShadow(QFrame::Sunken);
    Bevel2->setGeometry(0, VersionPanelHeight, BoxWidth, BevelHeight);

    auto* pButton = new QWidget(this);
    pButton->setObjectName(QStringLiteral("pButton"));
    pButton->setGeometry(0, VersionPanelHeight + BevelHeight, BoxWidth, ButtonPanelHeight);
    auto* bQuit = new QPushButton(QStringLiteral("Quit"), pButton);
    bQuit->setObjectName(QStringLiteral("bQuit"));
    // Quit is 75 by 25 and sits 8 pixels from the right edge: x = 540 - 8 - 75 = 457. As the
    // default button, Enter triggers it and accepts the box.
    bQuit->setGeometry(BoxWidth - 8 - 75, 8, 75, 25);
    bQuit->setDefault(true);
    connect(bQuit, &QPushButton::clicked, this, &QDialog::accept);
}

// Centring waits for the show event, so frameGeometry already includes the window frame. It uses
// the available area of the screen the dialog is on.
void TfrmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}

void ShowAboutBox() {
    // The box lives on the stack with no parent, so it is destroyed as soon as exec returns.
    TfrmAbout box;
    box.exec();
}

} // namespace quarmel
