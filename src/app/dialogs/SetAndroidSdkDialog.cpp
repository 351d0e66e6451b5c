/*
 * A fixed-size dialog with one tab page, where the user names an Android SDK folder by typing or
 * browsing. A picture beside the folder marks whether it holds zipalign. Each change of the edit
 * text reruns that check and shows one of the two pictures in ilOkNot. Showing the dialog
 * translates it and loads the stored folder from the user settings. OK writes the folder back
 * through IncludePathDelimiter and closes the dialog.
 */
#include "dialogs/SetAndroidSdkDialog.h"

#include "dialogs/DialogKit.h"
#include "dialogs/DialogLook.h"
#include "dialogs/FolderBrowser.h"
#include "dialogs/LinkLabel.h"
#include "lang/FormTranslator.h"
#include "settings/User.h"
#include "util/AppUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

namespace quarmel {

namespace {

// The address that the link label in the page opens.
const QString SdkDownloadPage = QStringLiteral("https://developer.android.com/studio");

// Whether folder holds the SDK's zipalign: in "tools/" as the older SDKs keep it, or in one
// of the "build-tools/<version>/" folders of the newer ones.
bool holdsZipAlign(const QString& folder) {
    const QString root = IncludePathDelimiter(folder);
    if (QFileInfo(root + QStringLiteral("tools/zipalign")).isFile())
        return true;
    const QDir buildTools(root + QStringLiteral("build-tools"));
    // Every subfolder of build-tools counts as a version; a missing build-tools folder gives an
    // empty list, and so false.
    const QStringList versions = buildTools.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // One version holding the tool is enough: a folder with only build-tools/34.0.0/zipalign, and
    // no tools/zipalign, still passes.
    return std::any_of(versions.begin(), versions.end(), [&buildTools](const QString& version) {
        return QFileInfo(buildTools.filePath(version + QStringLiteral("/zipalign"))).isFile();
    });
}

} // namespace

TfrmSetAndroidSDK::TfrmSetAndroidSDK(QWidget* parent)
    : QDialog(parent)
    , edtAsPath(Named(new QLineEdit, "edtAsPath"))
    , imgPathOK(Named(new QLabel, "imgPathOK"))
    , ilOkNot{PathStatePicture(true), PathStatePicture(false)} {
    setObjectName(QStringLiteral("frmSetAndroidSDK"));
    setWindowTitle(QStringLiteral("Android SDK root path"));
    SetFixedFrame(*this, 571, 288);

    // The widgets are placed by fixed geometry inside the fixed frame; only the download line uses
    // a layout.
    auto* pgcSetAS = Named(new QTabWidget(this), "pgcSetAS");
    pgcSetAS->setGeometry(4, 4, 563, 244);
    auto* tsSetAS = Named(new QWidget, "tsSetAS");
    tsSetAS->setWindowTitle(QStringLiteral("Android SDK folder"));
    pgcSetAS->addTab(tsSetAS, tsSetAS->windowTitle());
    // The page's title is its tab's caption, so that translations reach the tab.
    connect(tsSetAS, &QWidget::windowTitleChanged, pgcSetAS,
            [pgcSetAS](const QString& title) { pgcSetAS->setTabText(0, title); });

    auto* imgTips = Named(new QLabel(tsSetAS), "imgTips");
    imgTips->setGeometry(12, 12, 40, 40);
    imgTips->setPixmap(InformationPicture(40));
    auto* lblTips = Named(new QLabel(tsSetAS), "lblTips");
    lblTips->setText(QStringLiteral("With the Android SDK installed, Quarmel can zip-align "
                                    "your application."));
    lblTips->setWordWrap(true);
    lblTips->setGeometry(64, 12, 480, 34);

    // A layout puts the link right after the text, whatever width the text takes.
    auto* downloadLine = new QWidget(tsSetAS);
    downloadLine->setGeometry(64, 52, 480, 24);
    auto* downloadLayout = new QHBoxLayout(downloadLine);
    downloadLayout->setContentsMargins(0, 0, 0, 0);
    downloadLayout->addWidget(Named(
        new QLabel(QStringLiteral("You can download the Android SDK from")), "lblCanDownload"));
    downloadLayout->addWidget(Named(new TLinkLabel(SdkDownloadPage), "lblDownloadSDK"));
    downloadLayout->addStretch();

    auto* lblAsPath = Named(new QLabel(QStringLiteral("Path:"), tsSetAS), "lblAsPath");
    lblAsPath->setGeometry(12, 112, 40, 18);
    // The edit box and the picture are made unparented in the initialiser list and get the page as
    // parent here.
    edtAsPath->setParent(tsSetAS);
    edtAsPath->setGeometry(56, 110, 400, 22);
    // Every text change reruns the zipalign check, whether the text was typed, browsed or loaded.
    connect(edtAsPath, &QLineEdit::textChanged, this, &TfrmSetAndroidSDK::edtAsPathChange);
    auto* btnBroswer = Named(new QPushButton(QStringLiteral("..."), tsSetAS), "btnBroswer");
    btnBroswer->setGeometry(460, 110, 28, 22);
    connect(btnBroswer, &QPushButton::clicked, this, &TfrmSetAndroidSDK::btnBroswerClick);
    imgPathOK->setParent(tsSetAS);
    imgPathOK->setGeometry(494, 111, 20, 20);

    auto* btnOK = Named(new QPushButton(QStringLiteral("OK"), this), "btnOK");
    btnOK->setGeometry(408, 256, 75, 25);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSetAndroidSDK::btnOKClick);
    auto* btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
    btnCancel->setGeometry(490, 256, 75, 25);
    // Cancel closes without saving, so the settings keep their old folder.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSetAndroidSDK::showEvent(QShowEvent* event) {
    // Runs on each show, so every opening reloads the field from the user settings and drops text
    // left unsaved from an earlier showing.
    QDialog::showEvent(event);
    TranslateForm(*this, QStringLiteral("uFrmSetAndroidSDK"));
    LoadSdkPath();
}

void TfrmSetAndroidSDK::edtAsPathChange() {
    const QString folder = edtAsPath->text();
    // An empty text is marked as missing without touching the disk; a folder holding
    // build-tools/34.0.0/zipalign gets picture 0.
    ShowPathState(!folder.isEmpty() && holdsZipAlign(folder) ? 0 : 1);
}

void TfrmSetAndroidSDK::btnBroswerClick() {
    // A cancelled browse gives empty text and leaves the field as it is.
    const QString folder = BrowseForFolder(QStringLiteral("select android sdk path"), this);
    if (!folder.isEmpty())
        edtAsPath->setText(IncludePathDelimiter(folder));
}

void TfrmSetAndroidSDK::btnOKClick() {
    SaveSdkPath();
    accept();
}

void TfrmSetAndroidSDK::LoadSdkPath() {
    edtAsPath->setText(UserSettings().androidSdk);
    // An unchanged text runs no check of its own.
    edtAsPathChange();
}

void TfrmSetAndroidSDK::SaveSdkPath() {
    // Stored in the same delimiter form that browsing puts into the field.
    UserSettings().androidSdk = IncludePathDelimiter(edtAsPath->text());
}

void TfrmSetAndroidSDK::ShowPathState(int index) {
    // at throws std::out_of_range for any index other than 0 and 1.
    imgPathOK->setPixmap(ilOkNot.at(index));
}

} // namespace quarmel
