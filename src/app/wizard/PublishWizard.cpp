#include "wizard/PublishWizard.h"

#include "dialogs/DialogLook.h"
#include "dialogs/KeyFilters.h"
#include "dialogs/Prompter.h"
#include "lang/FormTranslator.h"
#include "lang/LangStrings.h"
#include "publish/PackageEstimate.h"
#include "publish/PublishChecks.h"
#include "settings/ConfigUtil.h"
#include "settings/User.h"
#include "util/AppUtils.h"
#include "util/Error.h"
#include "wizard/WizardPictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace quarmel {

namespace {

constexpr int ClientWidth = 671;
constexpr int ClientHeight = 497;
constexpr int TopPanelHeight = 70;
constexpr int MaxVersionCode = 1000;
constexpr int EllipsisButtonWidth = 32;

const QString DefaultPackagePrefix = QString::fromLatin1(TUser::DefaultPackagePrefix);
const QString DefaultKeyStoreName = QStringLiteral("default.key");
const QString NewKeyCreator = QStringLiteral("kitzo");

// What the key tool prints when the Java runtime cannot run the tools at all.
const QStringList RuntimeFailureMarks = {QStringLiteral("UnsupportedClassVersionError"),
                                         QStringLiteral("ClassNotFoundException"),
                                         QStringLiteral("NoClassDefFoundError")};

template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QWidget* buddy = nullptr) {
    auto* result = named(new QLabel(text, parent), name);
    if (buddy)
        result->setBuddy(buddy);
    return result;
}

QLineEdit* edit(QWidget* parent, const char* name) {
    return named(new QLineEdit(parent), name);
}

QLineEdit* passwordEdit(QWidget* parent, const char* name) {
    QLineEdit* result = edit(parent, name);
    result->setEchoMode(QLineEdit::Password);
    return result;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* result = named(new QPushButton(text, parent), name);
    result->setAutoDefault(false);
    return result;
}

// A text that opens something when clicked, shown as a link.
QPushButton* link(QWidget* parent, const char* name, const QString& text) {
    QPushButton* result = button(parent, name, text);
    result->setFlat(true);
    result->setCursor(Qt::PointingHandCursor);
    result->setStyleSheet(QStringLiteral("QPushButton { color: #0645ad; text-decoration: "
                                         "underline; border: none; text-align: left; }"
                                         "QPushButton:disabled { color: gray; }"));
    return result;
}

QLabel* picture(QWidget* parent, const QPixmap& pixmap) {
    auto* result = new QLabel(parent);
    result->setPixmap(pixmap);
    result->setFixedSize(pixmap.size());
    return result;
}

// An icon whose tip panel shows the lines while the mouse points at it.
QLabel* tipIcon(QWidget* parent, const char* name, const QStringList& lines) {
    QLabel* result = named(picture(parent, InformationPicture(16)), name);
    result->setToolTip(lines.join(u'\n'));
    return result;
}

// The red mark of a field that must be filled.
QLabel* requiredMark(QWidget* parent) {
    auto* result = new QLabel(QStringLiteral("*"), parent);
    result->setStyleSheet(QStringLiteral("color: red;"));
    return result;
}

QLabel* boldLabel(QWidget* parent, const char* name, const QString& text) {
    QLabel* result = label(parent, name, text);
    QFont bold = result->font();
    bold.setBold(true);
    result->setFont(bold);
    return result;
}

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QString folderOf(const QString& path) {
    return ExtractFilePath(path);
}

// A page of captioned fields: caption, field and an optional companion after it, row by row.
class TFieldRows {
public:
    TFieldRows(QWidget* page, QGridLayout* layout)
        : fPage(page)
        , fLayout(layout) {}
    void add(const char* name, const QString& caption, QWidget* field, QWidget* after = nullptr) {
        fLayout->addWidget(label(fPage, name, caption, field), fRow, 0);
        fLayout->addWidget(field, fRow, 1);
        if (after)
            fLayout->addWidget(after, fRow, 2, Qt::AlignLeft);
        ++fRow;
    }
    // A widget across the field's column (span 1) or across the whole row (span 3).
    void addWide(QWidget* widget, int column, int span) {
        fLayout->addWidget(widget, fRow++, column, 1, span);
    }
    // Lets the rows keep to the top of the page.
    void finish() {
        fLayout->setColumnStretch(1, 1);
        fLayout->setRowStretch(fRow, 1);
    }

private:
    QWidget* fPage;
    QGridLayout* fLayout;
    int fRow = 0;
};

} // namespace

// One Next step: wait cursor, buttons and pages locked; the wizard comes back to life when the
// step ends, however it ends.
class TfrmPublish::TBusyStep {
public:
    explicit TBusyStep(TfrmPublish& wizard)
        : fWizard(wizard) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        fWizard.setBusy(true);
    }
    ~TBusyStep() {
        fWizard.setBusy(false);
        QApplication::restoreOverrideCursor();
    }
    TBusyStep(const TBusyStep&) = delete;
    TBusyStep& operator=(const TBusyStep&) = delete;

private:
    TfrmPublish& fWizard;
};

TfrmPublish::TfrmPublish(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmPublish"));
    SetFixedFrame(*this, ClientWidth, ClientHeight);

    pgcWizard = named(new QStackedWidget(this), "pgcWizard");
    pgcWizard->addWidget(createSelectKeystorePage());
    pgcWizard->addWidget(createSelectKeyPage());
    pgcWizard->addWidget(createNewKeyPage());
    pgcWizard->addWidget(createCreateAndSignPage());
    pgcWizard->addWidget(createSignResultPage());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createTopPanel());
    layout->addWidget(separator(this));
    layout->addWidget(pgcWizard, 1);
    layout->addWidget(separator(this));
    layout->addWidget(createButtonBar());

    FilterDirectoryKey(*edtDestPath);
    FilterUnsignedKey(*edtVaidity);
    connectHandlers();
    showPage(TWizardPage::SelectKeystore);
}

TfrmPublish::~TfrmPublish() = default;

QWidget* TfrmPublish::createTopPanel() {
    auto* panel = named(new QWidget(this), "pnlTop");
    panel->setFixedHeight(TopPanelHeight);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);

    imgError = named(picture(panel, PathStatePicture(false)), "imgError");
    lblInformation = label(panel, "lblInformation", {});
    lblInformation->setStyleSheet(QStringLiteral("color: red;"));
    lblInformation->setWordWrap(true);
    lblHowToBuild = link(panel, "lblHowToBuild", QStringLiteral("How to build?"));

    auto* information = new QHBoxLayout;
    information->addWidget(imgError);
    information->addWidget(lblInformation, 1);
    auto* texts = new QVBoxLayout;
    texts->addWidget(
        boldLabel(panel, "lblTitle", QStringLiteral("Create as android application..")));
    texts->addLayout(information);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->addWidget(named(picture(panel, PackagePicture(52)), "imgTop"));
    layout->addSpacing(8);
    layout->addLayout(texts, 1);
    layout->addWidget(lblHowToBuild, 0, Qt::AlignTop);
    return panel;
}

QWidget* TfrmPublish::createSelectKeystorePage() {
    auto* page = named(new QWidget, "SelectKeystore");
    rbUseExistsStore =
        named(new QRadioButton(QStringLiteral("&Use existing keystore"), page), "rbUseExistsStore");
    rbUseExistsStore->setChecked(true);
    rbCreateNewStore =
        named(new QRadioButton(QStringLiteral("C&reate new keystore"), page), "rbCreateNewStore");
    edtLocation = edit(page, "edtLocation");
    lblSelectKey = label(page, "lblSelectKey", QStringLiteral("Location:"), edtLocation);
    btnSelLocation = button(page, "btnSelLocation", QStringLiteral("Browse..."));
    edtPassword = passwordEdit(page, "edtPassword");
    lblPassword = label(page, "lblPassword", QStringLiteral("&Password:"), edtPassword);

    auto* store = new QGridLayout;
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
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 12);
    layout->addWidget(named(picture(page, KeyStorePicture(128)), "imgKeyStore"), 0, Qt::AlignTop);
    layout->addSpacing(16);
    layout->addLayout(choices, 1);
    return page;
}

QWidget* TfrmPublish::createSelectKeyPage() {
    auto* page = named(new QWidget, "SelectKey");
    cbbSelectKey = named(new QComboBox(page), "cbbSelectKey");
    edtKeyPassword = passwordEdit(page, "edtKeyPassword");
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(24, 24, 24, 12);
    TFieldRows rows(page, layout);
    rows.addWide(label(page, "lblSelectKeyHint", QStringLiteral("Select key from the keystore ")),
                 0, 3);
    rows.add("lblKeyName", QStringLiteral("Select key:"), cbbSelectKey);
    rows.add("lblKeyPassword", QStringLiteral("Password:"), edtKeyPassword);
    rows.finish();
    return page;
}

QWidget* TfrmPublish::createNewKeyPage() {
    auto* page = named(new QWidget, "NewKey");
    edtNewLocation = edit(page, "edtNewLocation");
    btnSelNewLocation = button(page, "btnSelNewLocation", QStringLiteral("..."));
    btnSelNewLocation->setFixedWidth(EllipsisButtonWidth);
    edtNewPassword = passwordEdit(page, "edtNewPassword");
    edtNewConfirm = passwordEdit(page, "edtNewConfirm");
    chkShowPswd = named(new QCheckBox(QStringLiteral("Show password"), page), "chkShowPswd");
    edtVaidity = edit(page, "edtVaidity");
    edtVaidity->setText(QString::number(MinValidityYears));
    edtCN = edit(page, "edtCN");
    edtOU = edit(page, "edtOU");
    edtO = edit(page, "edtO");
    edtL = edit(page, "edtL");
    edtST = edit(page, "edtST");
    edtC = edit(page, "edtC");

    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->setVerticalSpacing(5);
    TFieldRows rows(page, layout);
    rows.add("lblNewLocation", QStringLiteral("Location:"), edtNewLocation, btnSelNewLocation);
    rows.add("lblNewPassword", QStringLiteral("Password:"), edtNewPassword, requiredMark(page));
    rows.add("lblNewConfirm", QStringLiteral("Confirm:"), edtNewConfirm, requiredMark(page));
    rows.addWide(chkShowPswd, 1, 1);
    rows.add("lblValidity", QStringLiteral("&Validity(Years):"), edtVaidity, requiredMark(page));
    rows.addWide(separator(page), 0, 3);
    rows.add("lblCN", QStringLiteral("F&irst and Last Name:"), edtCN);
    rows.add("lblOU", QStringLiteral("Organizational &Unit:"), edtOU);
    rows.add("lblO", QStringLiteral("&Organizational:"), edtO);
    rows.add("lblL", QStringLiteral("City or &Locality:"), edtL);
    rows.add("lblST", QStringLiteral("&State or Province:"), edtST);
    rows.add("lblC", QStringLiteral("Coun&try Code(XX):"), edtC);
    rows.finish();
    chkShowPswd->setChecked(true);
    edtNewPassword->setEchoMode(QLineEdit::Normal);
    edtNewConfirm->setEchoMode(QLineEdit::Normal);
    return page;
}

QWidget* TfrmPublish::createCreateAndSignPage() {
    auto* page = named(new QWidget, "CreateAndSign");
    edtMagazineName = edit(page, "edtMagazineName");
    edtDestPath = edit(page, "edtDestPath");
    btnBrowse = button(page, "btnBrowse", QStringLiteral("..."));
    btnBrowse->setFixedWidth(EllipsisButtonWidth);
    edtPackagePrefix = edit(page, "edtPackagePrefix");
    edtPackageName = edit(page, "edtPackageName");
    udVersionCode = named(new QSpinBox(page), "udVersionCode");
    udVersionCode->setRange(1, MaxVersionCode);
    edtVersionName = edit(page, "edtVersionName");
    auto* formats = named(new QWidget(page), "pnlFormat");
    rbFormatBundle =
        named(new QRadioButton(QStringLiteral("Google &Play (App Bundle, .aab)"), formats),
              "rbFormatBundle");
    rbFormatApk =
        named(new QRadioButton(QStringLiteral("&Install directly (.apk)"), formats), "rbFormatApk");
    rbFormatApk->setChecked(true);
    auto* formatRow = new QHBoxLayout(formats);
    formatRow->setContentsMargins(0, 0, 0, 0);
    formatRow->addWidget(rbFormatBundle);
    formatRow->addWidget(rbFormatApk);
    formatRow->addStretch(1);
    lblFormatHint = label(page, "lblFormatHint", LangText(Text::FormatHint));
    lblFormatHint->setWordWrap(true);
    // Ads from an ad network need its code in the game, which the game does not carry.
    chkEmbedAd =
        named(new QCheckBox(QStringLiteral("&Embedding ads in application"), page), "chkEmbedAd");
    chkEmbedAd->setChecked(false);
    chkEmbedAd->setEnabled(false);
    lblAdsHint = label(page, "lblAdsHint", LangText(Text::AdsUnavailable));
    lblAdsHint->setWordWrap(true);

    grpAdCompany = named(new QGroupBox(page), "grpAdCompany");
    rbAdmob = named(new QRadioButton(QStringLiteral("Admob"), grpAdCompany), "rbAdmob");
    rbAdmob->setChecked(true);
    edtAdmobPublish = edit(grpAdCompany, "edtAdmobPublish");
    lblAdmobPublish =
        label(grpAdCompany, "lblAdmobPublish", QStringLiteral("&Publish ID:"), edtAdmobPublish);
    for (QWidget* control : {static_cast<QWidget*>(rbAdmob), static_cast<QWidget*>(lblAdmobPublish),
                             static_cast<QWidget*>(edtAdmobPublish)})
        control->setEnabled(false);
    auto* ads = new QGridLayout(grpAdCompany);
    ads->addWidget(rbAdmob, 0, 0, 1, 2);
    ads->addWidget(lblAdmobPublish, 1, 0);
    ads->addWidget(edtAdmobPublish, 1, 1);

    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(24, 12, 24, 12);
    TFieldRows rows(page, layout);
    rows.add("lblMagazineName", QStringLiteral("App name:"), edtMagazineName,
             tipIcon(page, "imgAppNameTip",
                     {QStringLiteral("Application name "), QStringLiteral("shown in android "),
                      QStringLiteral("system.")}));
    rows.add("lblFormat", QStringLiteral("Format:"), formats);
    rows.addWide(lblFormatHint, 1, 2);
    rows.add("lblDestPath", QStringLiteral("&Destination file:"), edtDestPath, btnBrowse);
    rows.add("lblPackagePrefix", QStringLiteral("Package prefix:"), edtPackagePrefix,
             tipIcon(page, "imgPackagePrefixTip",
                     {QStringLiteral("Package prefix and "), QStringLiteral("package name is the "),
                      QStringLiteral("unique id of android"), QStringLiteral("application.")}));
    rows.add(
        "lblPackageName", QStringLiteral("Package name:"), edtPackageName,
        tipIcon(page, "imgPackageNameTip",
                {QStringLiteral("We create a new random "), QStringLiteral("package name when "),
                 QStringLiteral("creating a new "), QStringLiteral("application, when you "),
                 QStringLiteral("save or export "), QStringLiteral("application, we save "),
                 QStringLiteral("package name for it")}));
    rows.add("lblVersionCode", QStringLiteral("Version code:"), udVersionCode);
    rows.add("lblVersionName", QStringLiteral("Version name:"), edtVersionName);
    rows.addWide(chkEmbedAd, 0, 3);
    rows.addWide(lblAdsHint, 0, 3);
    rows.addWide(grpAdCompany, 0, 3);
    grpAdCompany->setEnabled(false);
    rows.finish();
    return page;
}

QWidget* TfrmPublish::createSignResultPage() {
    auto* page = named(new QWidget, "SignResult");
    lblSuccess = boldLabel(page, "lblSuccess", {});
    lblSuccess->setWordWrap(true);
    lblKeyStoreNote = label(page, "lblKeyStoreNote", {});
    lblKeyStoreNote->setWordWrap(true);
    lblKeyStoreNote->hide();
    lblOpenFolder = link(page, "lblOpenFolder", QStringLiteral("Open folder"));
    lblOpenMarket =
        link(page, "lblOpenMarket", QStringLiteral("How to publish android application."));
    lblTestSuggest =
        link(page, "lblTestSuggest",
             QStringLiteral("How to test android application on a real device or emulator."));
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(24, 24, 24, 12);
    layout->setVerticalSpacing(12);
    layout->addWidget(picture(page, PathStatePicture(true)), 0, 0);
    layout->addWidget(lblSuccess, 0, 1);
    layout->addWidget(lblKeyStoreNote, 4, 1);
    const QPixmap folder = style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(20);
    layout->addWidget(picture(page, folder), 1, 0);
    layout->addWidget(lblOpenFolder, 1, 1);
    layout->addWidget(picture(page, InformationPicture(folder.height())), 2, 0);
    layout->addWidget(lblOpenMarket, 2, 1);
    layout->addWidget(picture(page, InformationPicture(folder.height())), 3, 0);
    layout->addWidget(lblTestSuggest, 3, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(5, 1);
    return page;
}

QWidget* TfrmPublish::createButtonBar() {
    auto* bar = named(new QWidget(this), "pnlButtons");
    lblProgress = label(bar, "lblProgress", {});
    pbPublish = named(new QProgressBar(bar), "pbPublish");
    pbPublish->setVisible(false);
    btnBack = button(bar, "btnBack", QStringLiteral("&Back"));
    btnNext = button(bar, "btnNext", QStringLiteral("&Next"));
    btnFinish = button(bar, "btnFinish", QStringLiteral("&Finish"));
    btnFinish->setDefault(true);
    btnCancel = button(bar, "btnCancel", QStringLiteral("&Cancel"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 8, 12, 10);
    layout->addWidget(lblProgress, 1);
    layout->addWidget(pbPublish, 1);
    for (QPushButton* b : {btnBack, btnNext, btnFinish, btnCancel})
        layout->addWidget(b);
    return bar;
}

void TfrmPublish::connectHandlers() {
    const auto update = [this] { UpdateButtons(); };
    for (QLineEdit* e : {edtLocation, edtPassword, edtNewConfirm, edtKeyPassword, edtDestPath,
                         edtPackagePrefix, edtPackageName, edtVersionName, edtAdmobPublish})
        connect(e, &QLineEdit::textChanged, this, update);
    connect(cbbSelectKey, &QComboBox::currentTextChanged, this, update);
    connect(chkEmbedAd, &QCheckBox::toggled, this, update);
    connect(rbAdmob, &QRadioButton::toggled, this, update);
    connect(rbUseExistsStore, &QRadioButton::toggled, this, [this] { rbStoreChoiceClick(); });
    connect(rbFormatBundle, &QRadioButton::toggled, this, [this] { formatChanged(); });

    // The new key store's fields go straight to the key tool.
    const auto toKeyTool = [this](QLineEdit* field, void (TKeyTool::*setter)(const QString&)) {
        connect(field, &QLineEdit::textChanged, this, [this, setter](const QString& text) {
            (fKeytool.*setter)(text);
            UpdateButtons();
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
    connect(edtVaidity, &QLineEdit::textChanged, this, [this](const QString& text) {
        std::int32_t years = 0;
        fKeytool.SetValidity(ParseInt32(text, &years) ? years : 0);
        UpdateButtons();
    });
    connect(chkShowPswd, &QCheckBox::toggled, this, [this](bool shown) {
        const QLineEdit::EchoMode mode = shown ? QLineEdit::Normal : QLineEdit::Password;
        edtNewPassword->setEchoMode(mode);
        edtNewConfirm->setEchoMode(mode);
    });
    connect(edtMagazineName, &QLineEdit::textChanged, this, [this] { edtMagazineNameChange(); });

    for (QLineEdit* e : {edtPassword, edtKeyPassword, edtVaidity, edtCN, edtOU, edtO, edtL, edtST,
                         edtC, edtDestPath})
        connect(e, &QLineEdit::returnPressed, this, [this] { clickNextIfEnabled(); });

    connect(btnSelLocation, &QPushButton::clicked, this, [this] { btnSelLocationClick(); });
    connect(btnSelNewLocation, &QPushButton::clicked, this, [this] { btnSelNewLocationClick(); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    const auto document = [this](QPushButton* link, Text entry) {
        connect(link, &QPushButton::clicked, this,
                [entry] { ShellOpen(ProgramFolder() + LangText(entry)); });
    };
    document(lblHowToBuild, Text::BuildGuide);
    document(lblOpenMarket, Text::PublishGuide);
    document(lblTestSuggest, Text::TestOnDeviceGuide);
    connect(lblOpenFolder, &QPushButton::clicked, this,
            [] { ShellOpen(QStringLiteral("explorer.exe"), folderOf(UserSettings().apkPath)); });

    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(btnFinish, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPublish::reject);
}

TGetStrProc TfrmPublish::progressHandler() {
    // The publisher runs on a thread of its own: its lines are shown by the wizard's thread.
    return [wizard = QPointer<TfrmPublish>(this)](const QString& line) {
        QMetaObject::invokeMethod(
            wizard,
            [wizard, line] {
                if (wizard)
                    wizard->ShowProgress(line);
            },
            Qt::QueuedConnection);
    };
}

int TfrmPublish::exec() {
    const TPublishChecks checks = CheckPairs(Fpublisher->userData());
    if (!checks.passed()) {
        ask(QMessageBox::Critical, checks.errors.join(u'\n'), QMessageBox::Ok);
        return Rejected;
    }
    if (!checks.warnings.isEmpty() &&
        ask(QMessageBox::Warning,
            LangText(Text::PairWarningsPublishAnyway, checks.warnings.join(u'\n')),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return Rejected;
    return QDialog::exec();
}

TWizardPage TfrmPublish::page() const {
    return static_cast<TWizardPage>(pgcWizard->currentIndex());
}

void TfrmPublish::reject() {
    if (!fBusy)
        QDialog::reject();
}

void TfrmPublish::keyPressEvent(QKeyEvent* event) {
    // Escape stands for the Cancel button, which the result page disables.
    if (event->key() == Qt::Key_Escape && !btnCancel->isEnabled()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmPublish::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!fOpened) {
        fOpened = true;
        TranslateForm(*this, QStringLiteral("uFrmPublish"));
        loadSettings();
    }
}

void TfrmPublish::loadSettings() {
    const TUser& user = UserSettings();
    setWindowTitle(LangText(Text::PublishCaption, user.ApplicationName));

    QString location = user.keyStorePath;
    if (!QFileInfo(location).isFile()) {
        const QString fallback = fKeytool.KeyRootPath() + DefaultKeyStoreName;
        location = QFileInfo(fallback).isFile() ? fallback : QString();
    }
    edtLocation->setText(location);
    edtPassword->setText(user.keyStorePassword);

    QString destFolder = folderOf(user.apkPath);
    if (user.apkPath.isEmpty() || !QFileInfo(destFolder).isDir()) {
        destFolder = GetUserDataFolder() + QStringLiteral("Applications/");
        QDir().mkpath(destFolder);
    }
    edtPackagePrefix->setText(user.PackagePrefix.isEmpty() ? DefaultPackagePrefix
                                                           : user.PackagePrefix);
    // The format chosen last is remembered as the extension of the last package file.
    const TPackageFormat format = FormatOfPath(user.apkPath);
    (format == TPackageFormat::Bundle ? rbFormatBundle : rbFormatApk)->setChecked(true);
    edtDestPath->setText(destFolder + MakeValidFileName(user.ApplicationName) +
                         FormatExtension(format));
    edtMagazineName->setText(user.ApplicationName);
    edtPackageName->setText(user.packageName);
    udVersionCode->setValue(user.VersionCode);
    edtVersionName->setText(user.VersionName);
    edtAdmobPublish->setText(user.admobPublishId);
    if (location.isEmpty())
        rbCreateNewStore->setChecked(true);
    if (!FadAds) {
        // Advertising nobody can see or fill in is not embedded.
        chkEmbedAd->setChecked(false);
        chkEmbedAd->hide();
        lblAdsHint->hide();
        grpAdCompany->hide();
    }
    UpdateButtons();
}

TWizardFields TfrmPublish::fields() const {
    TWizardFields f;
    f.useExistingStore = rbUseExistsStore->isChecked();
    f.location = edtLocation->text();
    f.password = edtPassword->text();
    f.selectedKey = cbbSelectKey->currentText();
    f.keyPassword = edtKeyPassword->text();
    f.newLocation = edtNewLocation->text();
    f.newPassword = edtNewPassword->text();
    f.newConfirm = edtNewConfirm->text();
    f.validity = edtVaidity->text();
    f.ownerNames = {edtCN->text(), edtOU->text(), edtO->text(),
                    edtL->text(),  edtST->text(), edtC->text()};
    f.destPath = edtDestPath->text();
    f.appName = edtMagazineName->text();
    f.packagePrefix = edtPackagePrefix->text();
    f.packageName = edtPackageName->text();
    f.versionName = edtVersionName->text();
    f.embedAd = chkEmbedAd->isChecked();
    f.admob = rbAdmob->isChecked();
    f.admobPublishId = edtAdmobPublish->text();
    return f;
}

void TfrmPublish::UpdateButtons() {
    UpdateInformation();
    if (fBusy)
        return;
    const TWizardButtons allowed = WizardButtons(page(), fields());
    btnBack->setEnabled(allowed.back);
    btnNext->setEnabled(allowed.next);
    btnFinish->setEnabled(allowed.finish);
    btnCancel->setEnabled(allowed.cancel);
    if (chkEmbedAd->isChecked()) {
        UpdateAdControls();
    } else {
        lblAdmobPublish->setEnabled(false);
        edtAdmobPublish->setEnabled(false);
    }
}

void TfrmPublish::UpdateAdControls() {
    if (rbAdmob->isChecked()) {
        lblAdmobPublish->setEnabled(true);
        edtAdmobPublish->setEnabled(true);
    }
}

void TfrmPublish::UpdateInformation() {
    const std::optional<Text> entry = WizardInformation(page(), fields());
    lblInformation->setText(entry ? LangText(*entry) : QString());
    imgError->setVisible(!lblInformation->text().isEmpty());
    if (page() == TWizardPage::NewKey && entry == Text::NoOwnerName)
        edtCN->setFocus();
}

void TfrmPublish::showPage(TWizardPage page) {
    pgcWizard->setCurrentIndex(static_cast<int>(page));
}

void TfrmPublish::setBusy(bool busy) {
    fBusy = busy;
    pgcWizard->setEnabled(!busy);
    lblHowToBuild->setEnabled(!busy);
    if (busy) {
        for (QPushButton* b : {btnBack, btnNext, btnFinish, btnCancel})
            b->setEnabled(false);
    } else {
        lblProgress->clear();
        pbPublish->setVisible(false);
        UpdateButtons();
    }
}

void TfrmPublish::ShowProgress(const QString& line) {
    lblProgress->setText(line);
}

// One bar for the whole publish: a step for each picture, then packing and signing.
void TfrmPublish::ShowStep(const PublishProgress& progress) {
    if (progress.step == PublishStep::Pictures)
        pbPublish->setMaximum(static_cast<int>(progress.total) + 2);
    const int pictures = pbPublish->maximum() - 2;
    pbPublish->setVisible(true);
    switch (progress.step) {
    case PublishStep::Pictures:
        pbPublish->setValue(static_cast<int>(progress.done));
        pbPublish->setFormat(
            LangText(Text::PicturesWritten, static_cast<int>(progress.done), pictures));
        break;
    case PublishStep::Packing:
        pbPublish->setValue(pictures);
        pbPublish->setFormat(LangText(Text::ProgressPacking));
        break;
    case PublishStep::Signing:
        pbPublish->setValue(pictures + 1);
        pbPublish->setFormat(LangText(Text::SigningAndAligning));
        break;
    }
}

// Runs the publisher on a thread of its own; the wizard repaints and shows the progress
// meanwhile (its controls are locked by the busy step).
void TfrmPublish::runPublisher(std::int32_t appType, const QString& publishId) {
    Fpublisher->setProgressHandler(
        [wizard = QPointer<TfrmPublish>(this)](const PublishProgress& progress) {
            QMetaObject::invokeMethod(
                wizard,
                [wizard, progress] {
                    if (wizard)
                        wizard->ShowStep(progress);
                },
                Qt::QueuedConnection);
        });
    pbPublish->setRange(0, 2); // until the pictures are counted
    std::exception_ptr failure;
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            Fpublisher->PublishApplication(appType, publishId);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
    Fpublisher->setProgressHandler({});
    QCoreApplication::sendPostedEvents(this); // the last steps' lines
    if (failure)
        std::rethrow_exception(failure);
}

// The estimated size and the warnings before publishing; false when the user stops there.
bool TfrmPublish::acceptEstimate() {
    const PackageEstimate estimate =
        EstimatePackage(Fpublisher->userData(), Fpublisher->publishInfo().compactPictures);
    ShowProgress(estimate.summary);
    if (estimate.warnings.isEmpty())
        return true;
    const QString text = estimate.warnings.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n") +
                         LangText(Text::PublishAnyway);
    return ask(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QMessageBox::StandardButton TfrmPublish::ask(QMessageBox::Icon icon, const QString& text,
                                             QMessageBox::StandardButtons buttons) {
    // The user answers with the normal cursor, even in the middle of a step.
    const bool waiting = QApplication::overrideCursor() != nullptr;
    if (waiting)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const QMessageBox::StandardButton answer = Prompter().message(this, icon, text, buttons);
    if (waiting)
        QApplication::restoreOverrideCursor();
    return answer;
}

void TfrmPublish::btnNextClick() {
    if (fBusy)
        return;
    TBusyStep step(*this);
    try {
        runNextStep();
    } catch (const Error& error) {
        ask(QMessageBox::Critical, error.message(), QMessageBox::Ok);
    }
}

void TfrmPublish::runNextStep() {
    const QString location = edtLocation->text();
    const QString password = edtPassword->text();
    switch (page()) {
    case TWizardPage::SelectKeystore:
        if (rbUseExistsStore->isChecked())
            openExistingStore(location, password);
        else
            prepareNewKey();
        break;
    case TWizardPage::SelectKey:
        chooseKey(location, password);
        break;
    case TWizardPage::NewKey:
        createKeyStore();
        break;
    case TWizardPage::CreateAndSign:
        publishApplication();
        break;
    case TWizardPage::SignResult:
        break;
    }
}

void TfrmPublish::openExistingStore(const QString& location, const QString& password) {
    if (!fKeytool.ValidateStorePassword(location, password)) {
        ShowWrongPassword();
        return;
    }
    TUser& user = UserSettings();
    user.keyStorePath = location;
    user.keyStorePassword = password;
    // A store this wizard made holds one key named like the store, with the store's password.
    const QString alias = TKeyTool::KeyNameOf(location);
    if (fKeytool.ValidateKeyPassword(location, password, alias, password)) {
        AcceptKey(location, password, alias, password);
        return;
    }
    QStringList keys;
    fKeytool.GetKeyList(location, password, &keys);
    cbbSelectKey->clear();
    cbbSelectKey->addItems(keys);
    cbbSelectKey->setCurrentIndex(keys.isEmpty() ? -1 : 0);
    showPage(TWizardPage::SelectKey);
}

void TfrmPublish::prepareNewKey() {
    const QString& last = UserSettings().newKeyStorePath;
    const QString folder = last.isEmpty() ? fKeytool.KeyRootPath() : folderOf(last);
    showPage(TWizardPage::NewKey);
    edtNewLocation->setText(folder + DefaultKeyStoreName);
    chkShowPswd->setChecked(true);
    // No well-known default: the user chooses the password of the upload key's store.
    edtNewPassword->clear();
    edtNewConfirm->clear();
    edtCN->setText(NewKeyCreator);
}

void TfrmPublish::chooseKey(const QString& location, const QString& password) {
    const QString alias = cbbSelectKey->currentText();
    const QString keyPassword = edtKeyPassword->text();
    if (fKeytool.ValidateKeyPassword(location, password, alias, keyPassword))
        AcceptKey(location, password, alias, keyPassword);
    else
        ShowWrongPassword();
}

void TfrmPublish::createKeyStore() {
    const QString location = edtNewLocation->text();
    QDir().mkpath(folderOf(location));
    try {
        fKeytool.CreateKey();
        // A runtime too old for the tool may fail without the mark the key tool looks for.
        if (!QFileInfo(location).isFile())
            throw Error(LangText(Text::KeyStoreNotCreated, location));
    } catch (const Error& error) {
        ShowKeyToolError(error.message());
        return;
    }
    AcceptKey(fKeytool.KeyPath(), fKeytool.KeyPassword(), fKeytool.KeyName(),
              fKeytool.KeyPassword());
    UserSettings().keyStorePath = location;
    UserSettings().newKeyStorePath = location;
    fCreatedStore = true;
}

void TfrmPublish::publishApplication() {
    const QString dest = PathWithFormat(edtDestPath->text(), chosenFormat());
    if (QFileInfo::exists(dest) && ask(QMessageBox::Question, LangText(Text::ReplacePackage, dest),
                                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    std::int32_t appType = 0;
    QString publishId;
    if (chkEmbedAd->isChecked() && rbAdmob->isChecked()) {
        appType = 1;
        publishId = edtAdmobPublish->text();
    }
    TUser& user = UserSettings();
    user.PackagePrefix = edtPackagePrefix->text();
    user.apkPath = dest;
    user.admobPublishId = edtAdmobPublish->text();
    user.applicationType = appType;
    user.packageName = edtPackageName->text();
    user.ApplicationName = edtMagazineName->text();
    user.VersionCode = udVersionCode->value();
    user.VersionName = edtVersionName->text();

    TPublishInfo& info = Fpublisher->publishInfo();
    info.storeFile = fStoreName;
    info.storePassword = fStorePass;
    info.keyName = fKeyName;
    info.keyPassword = fKeyPass;
    info.appName = user.ApplicationName;
    info.destPath = user.apkPath;
    info.packagePrefix = user.PackagePrefix;
    info.packageName = user.packageName;
    info.versionCode = user.VersionCode;
    info.versionName = user.VersionName;
    info.format = chosenFormat();
    info.aapt2 = FindAapt2(user.androidSdk);
    info.compactPictures = user.compactPictures;
    info.keepWorkFolder = qEnvironmentVariableIsSet("QUARMEL_KEEP_WORK");

    if (!acceptEstimate())
        return;
    ShowProgress(LangText(Text::ProgressPreparing));
    runPublisher(appType, publishId);
    showPage(TWizardPage::SignResult);
    lblSuccess->setText(LangText(Text::PackageBuilt, ExtractFileName(dest)));
    lblOpenFolder->setText(LangText(Text::OpenPackageFolder, folderOf(dest)));
    lblKeyStoreNote->setText(LangText(Text::KeepKeyStoreSafe, fStoreName));
    lblKeyStoreNote->setVisible(fCreatedStore);
}

void TfrmPublish::AcceptKey(const QString& store, const QString& storePassword,
                            const QString& alias, const QString& keyPassword) {
    fStoreName = store;
    fStorePass = storePassword;
    fKeyName = alias;
    fKeyPass = keyPassword;
    showPage(TWizardPage::CreateAndSign);
}

void TfrmPublish::ShowWrongPassword() {
    ask(QMessageBox::Critical, LangText(Text::WrongPassword), QMessageBox::Ok);
}

void TfrmPublish::ShowKeyToolError(const QString& message) {
    const bool runtimeUnusable =
        std::any_of(RuntimeFailureMarks.begin(), RuntimeFailureMarks.end(),
                    [&](const QString& mark) { return message.contains(mark); });
    if (!runtimeUnusable) {
        ask(QMessageBox::Critical, LangText(Text::KeyToolFailed, message), QMessageBox::Ok);
        return;
    }
    ask(QMessageBox::Information, LangText(Text::JavaCannotRun), QMessageBox::Ok);
    ShellOpen(LangText(Text::JavaInstallPage));
    QDialog::reject();
}

void TfrmPublish::btnBackClick() {
    if (page() == TWizardPage::CreateAndSign && rbCreateNewStore->isChecked()) {
        // Offer the store just made; its password is typed again.
        rbUseExistsStore->setChecked(true);
        edtLocation->setText(edtNewLocation->text());
    }
    showPage(TWizardPage::SelectKeystore);
    UpdateButtons();
}

void TfrmPublish::clickNextIfEnabled() {
    if (btnNext->isEnabled())
        btnNext->click();
}

void TfrmPublish::edtMagazineNameChange() {
    UpdateButtons();
    if (btnNext->isEnabled())
        edtDestPath->setText(folderOf(edtDestPath->text()) +
                             MakeValidFileName(edtMagazineName->text()) +
                             FormatExtension(chosenFormat()));
}

TPackageFormat TfrmPublish::chosenFormat() const {
    return rbFormatBundle->isChecked() ? TPackageFormat::Bundle : TPackageFormat::Apk;
}

// The destination follows the format: its extension changes with it.
void TfrmPublish::formatChanged() {
    const QString dest = edtDestPath->text();
    if (!dest.isEmpty())
        edtDestPath->setText(PathWithFormat(dest, chosenFormat()));
}

void TfrmPublish::rbStoreChoiceClick() {
    const bool existing = rbUseExistsStore->isChecked();
    for (QWidget* control :
         {static_cast<QWidget*>(lblSelectKey), static_cast<QWidget*>(edtLocation),
          static_cast<QWidget*>(btnSelLocation), static_cast<QWidget*>(lblPassword),
          static_cast<QWidget*>(edtPassword)})
        control->setEnabled(existing);
    UpdateButtons();
}

void TfrmPublish::btnSelLocationClick() {
    const QString current = edtLocation->text();
    const QString chosen = Prompter().openFileName(
        this, {}, current.isEmpty() ? fKeytool.KeyRootPath() : folderOf(current), {});
    if (!chosen.isEmpty())
        edtLocation->setText(chosen);
}

void TfrmPublish::btnSelNewLocationClick() {
    const QString& last = UserSettings().newKeyStorePath;
    const QString chosen =
        Prompter().saveFileName(this, {}, last.isEmpty() ? fKeytool.KeyRootPath() : folderOf(last),
                                QStringLiteral("Key store files(*.key)"), QStringLiteral("key"));
    if (!chosen.isEmpty())
        edtNewLocation->setText(chosen);
}

void TfrmPublish::btnBrowseClick() {
    const bool bundle = chosenFormat() == TPackageFormat::Bundle;
    const QString chosen =
        Prompter().saveFileName(this, {}, edtDestPath->text(),
                                bundle ? QStringLiteral("Android App Bundle(*.aab)")
                                       : QStringLiteral("Android app file(*.apk)"),
                                FormatExtension(chosenFormat()).mid(1));
    if (!chosen.isEmpty())
        edtDestPath->setText(chosen);
}

} // namespace quarmel
