/*
 * Builds the publish wizard's four input pages and its result page: choosing or creating a key
 * store, picking a key from it, describing a new key, and naming, placing and formatting the
 * package. Each input page emits changed when one of its fields moves and submitted when Return is
 * pressed in some of its fields. It copies its values into a TWizardFields through readInto so the
 * wizard can check them. The new-key page writes its fields straight into the TKeyTool it was
 * given as they change, while the application page loads from and saves to ProjectSettings. The
 * result page only shows where the package went and opens its folder or the guides.
 */
#include "wizard/WizardPages.h"

#include "dialogs/DialogKit.h"
#include "dialogs/DialogLook.h"
#include "dialogs/KeyFilters.h"
#include "dialogs/Prompter.h"
#include "lang/LangStrings.h"
#include "model/ProjectSettings.h"
#include "settings/ConfigUtil.h"
#include "settings/User.h"
#include "tools/KeyTool.h"
#include "util/AppUtils.h"
#include "wizard/WizardPictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace quarmel {

namespace {

constexpr int MaxVersionCode = 1000;
constexpr int EllipsisButtonWidth = 32;

// Offered as the package prefix whenever the project has none.
const QString DefaultPackagePrefix = QString::fromLatin1(TUser::DefaultPackagePrefix);
// Put in the first-and-last-name field each time the new key page is prepared.
const QString NewKeyCreator = QStringLiteral("kitzo");

// An icon whose tip panel shows the lines while the mouse points at it.
QLabel* tipIcon(QWidget* parent, const char* name, const QStringList& lines) {
    // The lines are joined with newlines, so each string becomes one line of the tooltip.
    QLabel* result = Named(NewPicture(parent, InformationPicture(16)), name);
    result->setToolTip(lines.join(u'\n'));
    return result;
}

// The red mark of a field that must be filled.
QLabel* requiredMark(QWidget* parent) {
    auto* result = new QLabel(QStringLiteral("*"), parent);
    result->setStyleSheet(QStringLiteral("color: red;"));
    return result;
}

QPushButton* ellipsisButton(QWidget* parent, const char* name) {
    QPushButton* result = NewButton(parent, name, QStringLiteral("..."));
    result->setFixedWidth(EllipsisButtonWidth);
    return result;
}

} // namespace

// The guide's path is read when the link is clicked, not when it is connected, so it follows the
// language in use at that moment; the connection is bound to the link's lifetime.
void OpenGuideOnClick(QPushButton* link, Text entry) {
    QObject::connect(link, &QPushButton::clicked, link,
                     [entry] { ShellOpen(ProgramFolder() + LangText(entry)); });
}

// --- key store ---

TKeyStorePage::TKeyStorePage(const TKeyTool& keytool)
    : fKeytool(keytool) {
    setObjectName(QStringLiteral("SelectKeystore"));
    rbUseExistsStore =
        Named(new QRadioButton(QStringLiteral("&Use existing keystore"), this), "rbUseExistsStore");
    // Starts on the existing store; load switches to a new store when no location is known.
    rbUseExistsStore->setChecked(true);
    rbCreateNewStore =
        Named(new QRadioButton(QStringLiteral("C&reate new keystore"), this), "rbCreateNewStore");
    edtLocation = NewEdit(this, "edtLocation");
    lblSelectKey = NewLabel(this, "lblSelectKey", QStringLiteral("Location:"), edtLocation);
    btnSelLocation = NewButton(this, "btnSelLocation", QStringLiteral("Browse..."));
    edtPassword = NewPasswordEdit(this, "edtPassword");
    lblPassword = NewLabel(this, "lblPassword", QStringLiteral("&Password:"), edtPassword);

    auto* store = new QGridLayout;
    // The left margin indents the location and password rows under the existing-store choice they
    // belong to.
    store->setContentsMargins(24, 0, 0, 0);
    store->addWidget(lblSelectKey, 0, 0);
    store->addWidget(edtLocation, 0, 1);
    store->addWidget(btnSelLocation, 0, 2);
    store->addWidget(lblPassword, 1, 0);
    store->addWidget(edtPassword, 1, 1);
    auto* choices = new QVBoxLayout;
    choices->addWidget(rbUseExistsStore);
    choices->addLayout(store);
    choices->addSpacing(24);
    choices->addWidget(rbCreateNewStore);
    choices->addStretch();
    // A web package needs no key, so this link lets the user leave the key pages; the page itself
    // only emits webChosen.
    auto* web =
        NewLink(this, "lblWebGame", QStringLiteral("A web game needs no key: publish for the web"));
    choices->addWidget(web, 0, Qt::AlignLeft);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 12);
    layout->addWidget(Named(NewPicture(this, KeyStorePicture(128)), "imgKeyStore"), 0,
                      Qt::AlignTop);
    layout->addSpacing(16);
    layout->addLayout(choices, 1);

    for (QLineEdit* field : {edtLocation, edtPassword})
        connect(field, &QLineEdit::textChanged, this, &TKeyStorePage::changed);
    // Only the existing choice is connected: both buttons share this parent and are exclusive, so
    // any switch between them toggles this one, in one direction or the other.
    connect(rbUseExistsStore, &QRadioButton::toggled, this, &TKeyStorePage::storeChoiceChanged);
    connect(edtPassword, &QLineEdit::returnPressed, this, &TKeyStorePage::submitted);
    connect(btnSelLocation, &QPushButton::clicked, this, &TKeyStorePage::browse);
    connect(web, &QPushButton::clicked, this, &TKeyStorePage::webChosen);
}

// An empty location checks the new-store choice, which unchecks the existing one and so runs
// storeChoiceChanged, disabling the location and password fields; a non-empty location leaves the
// choice as it was.
void TKeyStorePage::load(const QString& location, const QString& password) {
    edtLocation->setText(location);
    edtPassword->setText(password);
    if (location.isEmpty())
        rbCreateNewStore->setChecked(true);
}

// Switches back to the existing choice and puts location in it; the password field keeps whatever
// it held.
void TKeyStorePage::offerStore(const QString& location) {
    rbUseExistsStore->setChecked(true);
    edtLocation->setText(location);
}

void TKeyStorePage::readInto(TWizardFields& fields) const {
    fields.useExistingStore = useExisting();
    fields.location = location();
    fields.password = password();
}

bool TKeyStorePage::useExisting() const {
    return rbUseExistsStore->isChecked();
}

QString TKeyStorePage::location() const {
    return edtLocation->text();
}

QString TKeyStorePage::password() const {
    return edtPassword->text();
}

// Location and password matter only for an existing store, so they are enabled just while that
// choice is checked; changed is emitted because the wizard's Next rule depends on the choice.
void TKeyStorePage::storeChoiceChanged() {
    const bool existing = useExisting();
    for (QWidget* control : std::initializer_list<QWidget*>{
             lblSelectKey, edtLocation, btnSelLocation, lblPassword, edtPassword})
        control->setEnabled(existing);
    emit changed();
}

// The dialog starts from StartFolder of the typed location and the key tool's key root path; an
// empty answer leaves the field as it was.
void TKeyStorePage::browse() {
    const QString chosen = Prompter().openFileName(
        this, {}, StartFolder(edtLocation->text(), fKeytool.KeyRootPath()), {});
    if (!chosen.isEmpty())
        edtLocation->setText(chosen);
}

// --- key ---

TKeyPage::TKeyPage() {
    setObjectName(QStringLiteral("SelectKey"));
    cbbSelectKey = Named(new QComboBox(this), "cbbSelectKey");
    edtKeyPassword = NewPasswordEdit(this, "edtKeyPassword");
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(24, 24, 24, 12);
    TFieldRows rows(this, layout);
    rows.addWide(
        NewLabel(this, "lblSelectKeyHint", QStringLiteral("Select key from the keystore ")), 0, 3);
    rows.add("lblKeyName", QStringLiteral("Select key:"), cbbSelectKey);
    rows.add("lblKeyPassword", QStringLiteral("Password:"), edtKeyPassword);
    rows.finish();

    connect(edtKeyPassword, &QLineEdit::textChanged, this, &TKeyPage::changed);
    // A different alias counts as a change as much as a new password, so the wizard rechecks its
    // buttons for either.
    connect(cbbSelectKey, &QComboBox::currentTextChanged, this, &TKeyPage::changed);
    connect(edtKeyPassword, &QLineEdit::returnPressed, this, &TKeyPage::submitted);
}

// With no aliases the index is -1, so the current text, and thus alias(), is empty; otherwise the
// first alias is selected.
void TKeyPage::setKeys(const QStringList& aliases) {
    cbbSelectKey->clear();
    cbbSelectKey->addItems(aliases);
    cbbSelectKey->setCurrentIndex(aliases.isEmpty() ? -1 : 0);
}

void TKeyPage::readInto(TWizardFields& fields) const {
    fields.selectedKey = alias();
    fields.keyPassword = keyPassword();
}

QString TKeyPage::alias() const {
    return cbbSelectKey->currentText();
}

QString TKeyPage::keyPassword() const {
    return edtKeyPassword->text();
}

// --- new key ---

TNewKeyPage::TNewKeyPage(TKeyTool& keytool)
    : fKeytool(keytool) {
    setObjectName(QStringLiteral("NewKey"));
    edtNewLocation = NewEdit(this, "edtNewLocation");
    btnSelNewLocation = ellipsisButton(this, "btnSelNewLocation");
    edtNewPassword = NewPasswordEdit(this, "edtNewPassword");
    edtNewConfirm = NewPasswordEdit(this, "edtNewConfirm");
    chkShowPswd = Named(new QCheckBox(QStringLiteral("Show password"), this), "chkShowPswd");
    edtVaidity = NewEdit(this, "edtVaidity");
    // Validity starts filled with MinValidityYears.
    edtVaidity->setText(QString::number(MinValidityYears));
    edtCN = NewEdit(this, "edtCN");
    edtOU = NewEdit(this, "edtOU");
    edtO = NewEdit(this, "edtO");
    edtL = NewEdit(this, "edtL");
    edtST = NewEdit(this, "edtST");
    edtC = NewEdit(this, "edtC");

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->setVerticalSpacing(5);
    TFieldRows rows(this, layout);
    rows.add("lblNewLocation", QStringLiteral("Location:"), edtNewLocation, btnSelNewLocation);
    // Password, confirmation and validity carry the red mark; the owner's name fields do not.
    rows.add("lblNewPassword", QStringLiteral("Password:"), edtNewPassword, requiredMark(this));
    rows.add("lblNewConfirm", QStringLiteral("Confirm:"), edtNewConfirm, requiredMark(this));
    rows.addWide(chkShowPswd, 1, 1);
    rows.add("lblValidity", QStringLiteral("&Validity(Years):"), edtVaidity, requiredMark(this));
    rows.addWide(NewSeparator(this), 0, 3);
    rows.add("lblCN", QStringLiteral("F&irst and Last Name:"), edtCN);
    rows.add("lblOU", QStringLiteral("Organizational &Unit:"), edtOU);
    rows.add("lblO", QStringLiteral("&Organizational:"), edtO);
    rows.add("lblL", QStringLiteral("City or &Locality:"), edtL);
    rows.add("lblST", QStringLiteral("&State or Province:"), edtST);
    rows.add("lblC", QStringLiteral("Coun&try Code(XX):"), edtC);
    rows.finish();
    // The echo modes are set by hand because the toggled handler is connected only further down,
    // so checking the box here reaches no handler.
    chkShowPswd->setChecked(true);
    edtNewPassword->setEchoMode(QLineEdit::Normal);
    edtNewConfirm->setEchoMode(QLineEdit::Normal);
    FilterUnsignedKey(*edtVaidity);

    // The confirmation only goes to the wizard's comparison with the password, so it just emits
    // changed and never reaches the key tool.
    connect(edtNewConfirm, &QLineEdit::textChanged, this, &TNewKeyPage::changed);
    // Each listed field writes its text into the key tool through the given setter whenever it
    // changes, then emits changed, so the key tool follows every edit of these fields, including
    // those made by prepare.
    const auto toKeyTool = [this](QLineEdit* field, void (TKeyTool::*setter)(const QString&)) {
        connect(field, &QLineEdit::textChanged, this, [this, setter](const QString& text) {
            (fKeytool.*setter)(text);
            emit changed();
        });
    };
    toKeyTool(edtNewLocation, &TKeyTool::SetKeyPath);
    toKeyTool(edtNewPassword, &TKeyTool::SetKeyPassword);
    toKeyTool(edtCN, &TKeyTool::SetCreatorName);
    toKeyTool(edtOU, &TKeyTool::SetOrganizationalUnit);
    toKeyTool(edtO, &TKeyTool::SetOrganizational);
    toKeyTool(edtL, &TKeyTool::SetCityOrLocality);
    toKeyTool(edtST, &TKeyTool::SetStateOrProvince);
    toKeyTool(edtC, &TKeyTool::SetCountryCode);
    // Text that ParseInt32 does not accept sets a validity of 0 rather than keeping the previous
    // number.
    connect(edtVaidity, &QLineEdit::textChanged, this, [this](const QString& text) {
        std::int32_t years = 0;
        fKeytool.SetValidity(ParseInt32(text, &years) ? years : 0);
        emit changed();
    });
    connect(chkShowPswd, &QCheckBox::toggled, this, [this](bool shown) {
        const QLineEdit::EchoMode mode = shown ? QLineEdit::Normal : QLineEdit::Password;
        edtNewPassword->setEchoMode(mode);
        edtNewConfirm->setEchoMode(mode);
    });
    // Return in the validity field or any owner field submits the page; the password fields are
    // left out.
    for (QLineEdit* field : {edtVaidity, edtCN, edtOU, edtO, edtL, edtST, edtC})
        connect(field, &QLineEdit::returnPressed, this, &TNewKeyPage::submitted);
    connect(btnSelNewLocation, &QPushButton::clicked, this, &TNewKeyPage::browse);
}

// Passwords are cleared and shown, and the owner's name is reset, while the other owner fields and
// the validity keep what they held. Because the key-tool handlers are already connected, the
// location, the cleared password and the owner name set here also reach the key tool.
void TNewKeyPage::prepare(const QString& location) {
    edtNewLocation->setText(location);
    chkShowPswd->setChecked(true);
    // No well-known default: the user chooses the password of the upload key's store.
    edtNewPassword->clear();
    edtNewConfirm->clear();
    edtCN->setText(NewKeyCreator);
}

void TNewKeyPage::readInto(TWizardFields& fields) const {
    fields.newLocation = location();
    fields.newPassword = edtNewPassword->text();
    fields.newConfirm = edtNewConfirm->text();
    fields.validity = edtVaidity->text();
    // The owner names follow the rows' order: name, unit, organization, locality, state, country.
    fields.ownerNames = {edtCN->text(), edtOU->text(), edtO->text(),
                         edtL->text(),  edtST->text(), edtC->text()};
}

QString TNewKeyPage::location() const {
    return edtNewLocation->text();
}

void TNewKeyPage::focusOwnerName() {
    edtCN->setFocus();
}

// Unlike the existing-store browse, this starts from the user's remembered new key store path
// rather than the typed one, and offers .key files to save.
void TNewKeyPage::browse() {
    const QString chosen = Prompter().saveFileName(
        this, {}, StartFolder(UserSettings().newKeyStorePath, fKeytool.KeyRootPath()),
        QStringLiteral("Key store files(*.key)"), QStringLiteral("key"));
    if (!chosen.isEmpty())
        edtNewLocation->setText(chosen);
}

// --- application ---

TApplicationPage::TApplicationPage() {
    setObjectName(QStringLiteral("CreateAndSign"));
    edtMagazineName = NewEdit(this, "edtMagazineName");
    edtDestPath = NewEdit(this, "edtDestPath");
    btnBrowse = ellipsisButton(this, "btnBrowse");
    edtPackagePrefix = NewEdit(this, "edtPackagePrefix");
    edtPackageName = NewEdit(this, "edtPackageName");
    udVersionCode = Named(new QSpinBox(this), "udVersionCode");
    udVersionCode->setRange(1, MaxVersionCode);
    edtVersionName = NewEdit(this, "edtVersionName");
    auto* formats = Named(new QWidget(this), "pnlFormat");
    rbFormatBundle =
        Named(new QRadioButton(QStringLiteral("Google &Play (App Bundle, .aab)"), formats),
              "rbFormatBundle");
    rbFormatApk =
        Named(new QRadioButton(QStringLiteral("&Install directly (.apk)"), formats), "rbFormatApk");
    rbFormatWeb = Named(new QRadioButton(QStringLiteral("&Web (a .zip for any web host)"), formats),
                        "rbFormatWeb");
    // Apk is only the starting choice; load then selects the format read from the last package
    // path.
    rbFormatApk->setChecked(true);
    auto* formatRows = new QGridLayout(formats);
    formatRows->setContentsMargins(0, 0, 0, 0);
    formatRows->setVerticalSpacing(2);
    formatRows->addWidget(rbFormatBundle, 0, 0);
    formatRows->addWidget(rbFormatApk, 0, 1);
    formatRows->addWidget(rbFormatWeb, 1, 0);
    // The empty third column takes the spare width, so the format buttons stay packed to the left.
    formatRows->setColumnStretch(2, 1);
    lblFormatHint = NewLabel(this, "lblFormatHint", LangText(Text::FormatHint));
    lblFormatHint->setWordWrap(true);
    // Ads from an ad network need its code in the game, which the game does not carry.
    chkEmbedAd =
        Named(new QCheckBox(QStringLiteral("&Embedding ads in application"), this), "chkEmbedAd");
    // Nothing in this file enables the check box; while it stays unchecked, appType gives 0 and
    // publishId gives an empty string.
    chkEmbedAd->setChecked(false);
    chkEmbedAd->setEnabled(false);
    lblAdsHint = NewLabel(this, "lblAdsHint", LangText(Text::AdsUnavailable));
    lblAdsHint->setWordWrap(true);

    grpAdCompany = Named(new QGroupBox(this), "grpAdCompany");
    rbAdmob = Named(new QRadioButton(QStringLiteral("Admob"), grpAdCompany), "rbAdmob");
    rbAdmob->setChecked(true);
    edtAdmobPublish = NewEdit(grpAdCompany, "edtAdmobPublish");
    lblAdmobPublish =
        NewLabel(grpAdCompany, "lblAdmobPublish", QStringLiteral("&Publish ID:"), edtAdmobPublish);
    for (QWidget* control :
         std::initializer_list<QWidget*>{rbAdmob, lblAdmobPublish, edtAdmobPublish})
        control->setEnabled(false);
    auto* ads = new QGridLayout(grpAdCompany);
    ads->addWidget(rbAdmob, 0, 0, 1, 2);
    ads->addWidget(lblAdmobPublish, 1, 0);
    ads->addWidget(edtAdmobPublish, 1, 1);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(24, 12, 24, 12);
    TFieldRows rows(this, layout);
    rows.add("lblMagazineName", QStringLiteral("App name:"), edtMagazineName,
             tipIcon(this, "imgAppNameTip",
                     {QStringLiteral("Application name "), QStringLiteral("shown in android "),
                      QStringLiteral("system.")}));
    rows.add("lblFormat", QStringLiteral("Format:"), formats);
    rows.addWide(lblFormatHint, 1, 2);
    rows.add("lblDestPath", QStringLiteral("&Destination file:"), edtDestPath, btnBrowse);
    rows.add("lblPackagePrefix", QStringLiteral("Package prefix:"), edtPackagePrefix,
             tipIcon(this, "imgPackagePrefixTip",
                     {QStringLiteral("Package prefix and "), QStringLiteral("package name is the "),
                      QStringLiteral("unique id of android"), QStringLiteral("application.")}));
    rows.add(
        "lblPackageName", QStringLiteral("Package name:"), edtPackageName,
        tipIcon(this, "imgPackageNameTip",
                {QStringLiteral("We create a new random "), QStringLiteral("package name when "),
                 QStringLiteral("creating a new "), QStringLiteral("application, when you "),
                 QStringLiteral("save or export "), QStringLiteral("application, we save "),
                 QStringLiteral("package name for it")}));
    rows.add("lblVersionCode", QStringLiteral("Version code:"), udVersionCode);
    rows.add("lblVersionName", QStringLiteral("Version name:"), edtVersionName);
    rows.addWide(chkEmbedAd, 0, 3);
    rows.addWide(lblAdsHint, 0, 3);
    rows.addWide(grpAdCompany, 0, 3);
    // Disabling the group also disables every child in it, whatever their own enabled state.
    grpAdCompany->setEnabled(false);
    rows.finish();
    FilterDirectoryKey(*edtDestPath);

    // The app name is not in this list; it is connected on its own to appNameChanged instead of
    // changed.
    for (QLineEdit* field :
         {edtDestPath, edtPackagePrefix, edtPackageName, edtVersionName, edtAdmobPublish})
        connect(field, &QLineEdit::textChanged, this, &TApplicationPage::changed);
    connect(chkEmbedAd, &QCheckBox::toggled, this, &TApplicationPage::changed);
    connect(rbAdmob, &QRadioButton::toggled, this, &TApplicationPage::changed);
    // Only bundle and web are connected: the three buttons are exclusive, so any change of format
    // toggles at least one of them. Apk to bundle toggles bundle on, and bundle to apk toggles it
    // off, so apk needs no connection. A switch between bundle and web toggles both, and
    // formatChanged runs twice.
    for (QRadioButton* format : {rbFormatBundle, rbFormatWeb})
        connect(format, &QRadioButton::toggled, this, &TApplicationPage::formatChanged);
    connect(edtMagazineName, &QLineEdit::textChanged, this, &TApplicationPage::appNameChanged);
    connect(edtDestPath, &QLineEdit::returnPressed, this, &TApplicationPage::submitted);
    connect(btnBrowse, &QPushButton::clicked, this, &TApplicationPage::browse);
}

void TApplicationPage::load(const ProjectSettings& user, bool ads) {
    QString destFolder = FolderOf(user.apkPath);
    // The last package's folder is kept only while it still exists; otherwise the Applications
    // folder in the user data folder is used and created if missing.
    if (user.apkPath.isEmpty() || !QFileInfo(destFolder).isDir()) {
        destFolder = GetUserDataFolder() + QStringLiteral("Applications/");
        QDir().mkpath(destFolder);
    }
    edtPackagePrefix->setText(user.PackagePrefix.isEmpty() ? DefaultPackagePrefix
                                                           : user.PackagePrefix);
    // The format chosen last is remembered as the extension of the last package file.
    const TPackageFormat format = FormatOfPath(user.apkPath);
    // The format is chosen before the destination is set, so the formatChanged this triggers
    // rewrites the old text, which the next line then replaces.
    chooseFormat(format);
    // The file name is always rebuilt from the application name and the format's extension, so a
    // renamed last package file is not kept. A last path that FormatOfPath reads as Bundle gives
    // its folder, the valid file name made from ApplicationName, and the bundle's extension.
    edtDestPath->setText(destFolder + MakeValidFileName(user.ApplicationName) +
                         FormatExtension(format));
    // The name is filled after the destination, so appNameChanged fires with the destination
    // already in place.
    edtMagazineName->setText(user.ApplicationName);
    edtPackageName->setText(user.packageName);
    udVersionCode->setValue(user.VersionCode);
    edtVersionName->setText(user.VersionName);
    edtAdmobPublish->setText(user.admobPublishId);
    // Nothing here shows these controls again, so a later load with ads true leaves them hidden.
    if (!ads) {
        // Advertising nobody can see or fill in is not embedded.
        chkEmbedAd->setChecked(false);
        chkEmbedAd->hide();
        lblAdsHint->hide();
        grpAdCompany->hide();
    }
}

void TApplicationPage::save(ProjectSettings& user) const {
    user.PackagePrefix = edtPackagePrefix->text();
    // destination() applies the chosen format's extension, so the saved path's extension always
    // matches the format, which load reads back next time.
    user.apkPath = destination();
    user.admobPublishId = edtAdmobPublish->text();
    user.applicationType = appType();
    user.packageName = edtPackageName->text();
    user.ApplicationName = edtMagazineName->text();
    user.VersionCode = udVersionCode->value();
    user.VersionName = edtVersionName->text();
}

void TApplicationPage::readInto(TWizardFields& fields) const {
    // This is the raw typed text, unlike save's destination(), so the rules check exactly what the
    // user typed.
    fields.destPath = edtDestPath->text();
    fields.appName = edtMagazineName->text();
    fields.packagePrefix = edtPackagePrefix->text();
    fields.packageName = edtPackageName->text();
    fields.versionName = edtVersionName->text();
    fields.embedAd = chkEmbedAd->isChecked();
    fields.admob = rbAdmob->isChecked();
    fields.admobPublishId = edtAdmobPublish->text();
}

QString TApplicationPage::destination() const {
    return PathWithFormat(edtDestPath->text(), chosenFormat());
}

TPackageFormat TApplicationPage::chosenFormat() const {
    if (rbFormatBundle->isChecked())
        return TPackageFormat::Bundle;
    // Apk is the answer whenever neither bundle nor web is checked.
    return rbFormatWeb->isChecked() ? TPackageFormat::Web : TPackageFormat::Apk;
}

// Checking one button unchecks the others, and checking bundle or web fires formatChanged.
void TApplicationPage::chooseFormat(TPackageFormat format) {
    switch (format) {
    case TPackageFormat::Bundle:
        rbFormatBundle->setChecked(true);
        break;
    case TPackageFormat::Web:
        rbFormatWeb->setChecked(true);
        break;
    case TPackageFormat::Apk:
        rbFormatApk->setChecked(true);
        break;
    }
}

std::int32_t TApplicationPage::appType() const {
    // Gives 1 only when ads are embedded and Admob is the network; every other case gives 0.
    return chkEmbedAd->isChecked() && rbAdmob->isChecked() ? 1 : 0;
}

QString TApplicationPage::publishId() const {
    // The ID is passed only for type 1; otherwise the result is empty even when the field holds
    // text.
    return appType() == 1 ? edtAdmobPublish->text() : QString();
}

void TApplicationPage::followAppName() {
    // Keeps the current destination's folder but replaces the file name with one made from the app
    // name by MakeValidFileName, followed by the chosen format's extension.
    edtDestPath->setText(FolderOf(edtDestPath->text()) +
                         MakeValidFileName(edtMagazineName->text()) +
                         FormatExtension(chosenFormat()));
}

void TApplicationPage::updateAdControls() {
    // Without ads the publisher ID is locked; with them it opens for the network that takes it.
    if (chkEmbedAd->isChecked() && !rbAdmob->isChecked())
        return;
    const bool open = chkEmbedAd->isChecked();
    lblAdmobPublish->setEnabled(open);
    edtAdmobPublish->setEnabled(open);
}

// The destination follows the format: its extension changes with it.
void TApplicationPage::formatChanged() {
    const QString dest = edtDestPath->text();
    // An empty destination stays empty rather than becoming a bare extension.
    if (!dest.isEmpty())
        edtDestPath->setText(PathWithFormat(dest, chosenFormat()));
    emit changed();
}

void TApplicationPage::browse() {
    const TPackageFormat format = chosenFormat();
    const QString filter =
        format == TPackageFormat::Bundle ? QStringLiteral("Android App Bundle(*.aab)")
        : format == TPackageFormat::Web  ? QStringLiteral("Web game(*.zip)")
                                         : QStringLiteral("Android app file(*.apk)");
    // The filter follows the chosen format; mid(1) drops the first character of the extension, its
    // dot, to give the default suffix.
    const QString chosen = Prompter().saveFileName(this, {}, edtDestPath->text(), filter,
                                                   FormatExtension(format).mid(1));
    if (!chosen.isEmpty())
        edtDestPath->setText(chosen);
}

// --- result ---

TResultPage::TResultPage() {
    setObjectName(QStringLiteral("SignResult"));
    lblSuccess = NewBoldLabel(this, "lblSuccess", {});
    lblSuccess->setWordWrap(true);
    lblKeyStoreNote = NewLabel(this, "lblKeyStoreNote", {});
    lblKeyStoreNote->setWordWrap(true);
    // The note stays hidden until showResult is told that the store was newly created.
    lblKeyStoreNote->hide();
    lblOpenFolder = NewLink(this, "lblOpenFolder", QStringLiteral("Open folder"));
    lblOpenMarket =
        NewLink(this, "lblOpenMarket", QStringLiteral("How to publish android application."));
    lblTestSuggest =
        NewLink(this, "lblTestSuggest",
                QStringLiteral("How to test android application on a real device or emulator."));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(24, 24, 24, 12);
    layout->setVerticalSpacing(12);
    // Rows: 0 success, 1 folder link, 2 and 3 guide links, 4 the key store note; row 5 stretches
    // to keep them all at the top.
    layout->addWidget(NewPicture(this, PathStatePicture(true)), 0, 0);
    layout->addWidget(lblSuccess, 0, 1);
    layout->addWidget(lblKeyStoreNote, 4, 1);
    const QPixmap folder = style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(20);
    layout->addWidget(NewPicture(this, folder), 1, 0);
    layout->addWidget(lblOpenFolder, 1, 1);
    // The folder icon's height sizes both information icons, so the three icons match.
    layout->addWidget(NewPicture(this, InformationPicture(folder.height())), 2, 0);
    layout->addWidget(lblOpenMarket, 2, 1);
    layout->addWidget(NewPicture(this, InformationPicture(folder.height())), 3, 0);
    layout->addWidget(lblTestSuggest, 3, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(5, 1);

    OpenGuideOnClick(lblOpenMarket, Text::PublishGuide);
    OpenGuideOnClick(lblTestSuggest, Text::TestOnDeviceGuide);
    // The folder is read from fShownPackage at click time, so the link always opens the folder of
    // the package shown last.
    connect(lblOpenFolder, &QPushButton::clicked, this,
            [this] { ShellOpen(QStringLiteral("explorer.exe"), FolderOf(fShownPackage)); });
}

// Keeps dest for the folder link and shows the note naming store only when createdStore is true; a
// later build with an existing store hides a note left from an earlier one.
void TResultPage::showResult(const QString& dest, const QString& store, bool createdStore) {
    fShownPackage = dest;
    lblSuccess->setText(LangText(Text::PackageBuilt, ExtractFileName(dest)));
    lblOpenFolder->setText(LangText(Text::OpenPackageFolder, FolderOf(dest)));
    lblKeyStoreNote->setText(LangText(Text::KeepKeyStoreSafe, store));
    lblKeyStoreNote->setVisible(createdStore);
}

} // namespace quarmel
