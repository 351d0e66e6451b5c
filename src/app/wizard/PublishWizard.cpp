/*
 * A wizard that leads from choosing or making a signing key store, through choosing the key, to
 * building the project as an Android package or a web game. exec checks the pairs before showing
 * it. Each Next runs one step, chosen by the current page, under a TBusyStep. The key tool runs on
 * this thread while its wait handler keeps the wizard painted. The publisher runs on a worker, its
 * progress and cancelling passed across through queued calls. AcceptKey keeps the chosen key for
 * publishApplication. UpdateButtons works out buttons and the information line from the page and
 * from every page's fields.
 */
#include "wizard/PublishWizard.h"

#include "dialogs/DialogKit.h"
#include "dialogs/DialogLook.h"
#include "dialogs/ErrorGuard.h"
#include "dialogs/Prompter.h"
#include "lang/FormTranslator.h"
#include "lang/LangStrings.h"
#include "publish/PackageEstimate.h"
#include "publish/PublishChecks.h"
#include "publish/PublishPlan.h"
#include "settings/ConfigUtil.h"
#include "settings/User.h"
#include "util/AppUtils.h"
#include "util/Error.h"
#include "wizard/Keyring.h"
#include "wizard/StorePasswords.h"
#include "wizard/WizardPages.h"
#include "wizard/WizardPictures.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace quarmel {

namespace {

constexpr int ClientWidth = 671;
constexpr int ClientHeight = 497;
constexpr int TopPanelHeight = 70;

// The key store file proposed for a new key, and looked for under the key root when no other store
// exists.
const QString DefaultKeyStoreName = QStringLiteral("default.key");

// What the key tool prints when the Java runtime cannot run the tools at all.
const QStringList RuntimeFailureMarks = {QStringLiteral("UnsupportedClassVersionError"),
                                         QStringLiteral("ClassNotFoundException"),
                                         QStringLiteral("NoClassDefFoundError")};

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
    // Runs on return and on an exception alike, so the wizard is unlocked before RunReporting
    // shows a failure.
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
    // The key tool runs on this thread: the wizard stays painted meanwhile (the busy step locks
    // its controls).
    fKeytool.SetWaitHandler([] { QCoreApplication::processEvents(); });

    // Pages are added in the order of the TWizardPage values: page() and showPage convert between
    // index and enum, so this order must match it.
    pgcWizard = Named(new QStackedWidget(this), "pgcWizard");
    fKeyStorePage = new TKeyStorePage(fKeytool);
    fKeyPage = new TKeyPage;
    fNewKeyPage = new TNewKeyPage(fKeytool);
    fApplicationPage = new TApplicationPage;
    fResultPage = new TResultPage;
    for (QWidget* page : std::initializer_list<QWidget*>{fKeyStorePage, fKeyPage, fNewKeyPage,
                                                         fApplicationPage, fResultPage})
        pgcWizard->addWidget(page);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createTopPanel());
    layout->addWidget(NewSeparator(this));
    // The pages, or while a package is built, the progress in their place.
    stkBody = Named(new QStackedWidget(this), "stkBody");
    stkBody->addWidget(pgcWizard);
    stkBody->addWidget(createProgressPanel());
    layout->addWidget(stkBody, 1);
    layout->addWidget(NewSeparator(this));
    layout->addWidget(createButtonBar());

    connectHandlers();
    // On first show loadSettings may move straight on to CreateAndSign for a web game.
    showPage(TWizardPage::SelectKeystore);
}

TfrmPublish::~TfrmPublish() = default;

QWidget* TfrmPublish::createTopPanel() {
    auto* panel = Named(new QWidget(this), "pnlTop");
    panel->setFixedHeight(TopPanelHeight);
    MakeWhitePanel(*panel);

    // Shown only while the information line has text (see UpdateInformation).
    imgError = Named(NewPicture(panel, PathStatePicture(false)), "imgError");
    lblInformation = NewLabel(panel, "lblInformation", {});
    lblInformation->setStyleSheet(QStringLiteral("color: red;"));
    lblInformation->setWordWrap(true);
    lblHowToBuild = NewLink(panel, "lblHowToBuild", QStringLiteral("How to build?"));

    auto* information = new QHBoxLayout;
    information->addWidget(imgError);
    information->addWidget(lblInformation, 1);
    auto* texts = new QVBoxLayout;
    texts->addWidget(
        NewBoldLabel(panel, "lblTitle", QStringLiteral("Publish as an Android application")));
    texts->addLayout(information);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->addWidget(Named(NewPicture(panel, PackagePicture(52)), "imgTop"));
    layout->addSpacing(8);
    layout->addLayout(texts, 1);
    layout->addWidget(lblHowToBuild, 0, Qt::AlignTop);
    return panel;
}

// The publish's own page: the line of the step under way and a bar of the steps done and in
// all, each across the whole width.
QWidget* TfrmPublish::createProgressPanel() {
    pnlProgress = Named(new QWidget(this), "pnlProgress");
    lblProgress = NewLabel(pnlProgress, "lblProgress", {});
    lblProgress->setWordWrap(true); // a long key store path takes a second line, never cut
    pbPublish = Named(new QProgressBar(pnlProgress), "pbPublish");
    pbPublish->setVisible(false);
    auto* layout = new QVBoxLayout(pnlProgress);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(lblProgress);
    layout->addWidget(pbPublish);
    layout->addStretch(1);
    return pnlProgress;
}

QWidget* TfrmPublish::createButtonBar() {
    auto* bar = Named(new QWidget(this), "pnlButtons");
    btnBack = NewButton(bar, "btnBack", QStringLiteral("&Back"));
    btnNext = NewButton(bar, "btnNext", QStringLiteral("&Next"));
    btnFinish = NewButton(bar, "btnFinish", QStringLiteral("&Finish"));
    btnFinish->setDefault(true);
    btnCancel = NewButton(bar, "btnCancel", QStringLiteral("&Cancel"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 8, 12, 10);
    layout->addStretch(1);
    for (QPushButton* b : {btnBack, btnNext, btnFinish, btnCancel})
        layout->addWidget(b);
    return bar;
}

void TfrmPublish::connectHandlers() {
    // The key pages also set fTyped, so their missing-field messages start only once the user has
    // typed.
    const auto update = [this] { UpdateButtons(); };
    const auto typed = [this] {
        fTyped = true;
        UpdateButtons();
    };
    const auto submit = [this] { clickNextIfEnabled(); };
    connect(fKeyStorePage, &TKeyStorePage::changed, this, typed);
    connect(fKeyStorePage, &TKeyStorePage::submitted, this, submit);
    connect(fKeyStorePage, &TKeyStorePage::webChosen, this, [this] { chooseWebGame(); });
    connect(fKeyPage, &TKeyPage::changed, this, typed);
    connect(fKeyPage, &TKeyPage::submitted, this, submit);
    connect(fNewKeyPage, &TNewKeyPage::changed, this, typed);
    connect(fNewKeyPage, &TNewKeyPage::submitted, this, submit);
    connect(fApplicationPage, &TApplicationPage::changed, this, update);
    connect(fApplicationPage, &TApplicationPage::submitted, this, submit);
    connect(fApplicationPage, &TApplicationPage::appNameChanged, this,
            [this] { appNameChanged(); });
    OpenGuideOnClick(lblHowToBuild, Text::BuildGuide);

    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(btnFinish, &QPushButton::clicked, this, &QDialog::accept);
    // Goes through the wizard's own reject, which stops a running publish instead of closing.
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
    // Errors stop the publish outright. Warnings stop it unless the user answers Yes. In both
    // cases the dialog is never shown.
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
    if (!acceptUnmarked())
        return Rejected;
    return QDialog::exec();
}

// Checks the pairs' marks against their pictures; false when places are unmarked and the user
// does not publish anyway. Pairs that cannot be checked are left to the publisher to report.
bool TfrmPublish::acceptUnmarked() {
    // The list yields pointers, so the pairs are copied into a vector of values for the checker.
    std::vector<TDifferenceInfo> pairs;
    for (const TDifferenceInfo* pair : Fpublisher->userData().list())
        pairs.push_back(*pair);
    PairChecker own;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // A pair checker given to the wizard is used when present, else a local one. Outcome i belongs
    // to pair i.
    const std::vector<PairCheckOutcome> outcomes =
        (fPairChecker ? *fPairChecker : own).check(pairs);
    QApplication::restoreOverrideCursor();
    QStringList lines;
    std::optional<UnmarkedPlaces> first;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const std::vector<Rect>& places = outcomes[i].check.unmarked;
        if (places.empty())
            continue;
        // Only the first unmarked pair is kept. Example: pairs 2 and 5 unmarked keep index 1, and
        // both appear in the message, numbered 2 and 5.
        if (!first)
            first = UnmarkedPlaces{static_cast<int>(i), places};
        lines << LangText(Text::UnmarkedPair, static_cast<int>(i + 1), pairs[i].caption,
                          static_cast<int>(places.size()));
    }
    if (!first)
        return true;
    const QMessageBox::StandardButton answer = Prompter().choice(
        this, QMessageBox::Warning, LangText(Text::UnmarkedPublishAnyway, lines.join(u'\n')),
        {{QMessageBox::Yes, LangText(Text::PublishAnywayButton)},
         {QMessageBox::Open, LangText(Text::ShowUnmarked)},
         {QMessageBox::Cancel, LangText(Text::DoNotPublish)}});
    // Open also returns false: no publish, but fPlacesToShow holds the first pair's places.
    if (answer == QMessageBox::Open)
        fPlacesToShow = std::move(first);
    return answer == QMessageBox::Yes;
}

TWizardPage TfrmPublish::page() const {
    return static_cast<TWizardPage>(pgcWizard->currentIndex());
}

void TfrmPublish::reject() {
    // During a publish Cancel only raises the stop flag. During a key tool step it is ignored.
    // Otherwise it closes the wizard.
    if (fPublishStop)
        fPublishStop->cancel();
    else if (!fBusy)
        QDialog::reject();
}

void TfrmPublish::keyPressEvent(QKeyEvent* event) {
    // Escape stands for the Cancel button, which the result page disables.
    if (event->key() == Qt::Key_Escape && !btnCancel->isEnabled() && !fPublishStop) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmPublish::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only on the first show, so that a later show keeps what the user entered.
    if (!fOpened) {
        fOpened = true;
        TranslateForm(*this, QStringLiteral("uFrmPublish"));
        loadSettings();
    }
}

void TfrmPublish::setProject(const ProjectSettings& package, const GameLook& look) {
    // Must come before the first show: loadSettings reads fPackage for the title, the store and
    // the application page.
    fPackage = package;
    fLook = look;
}

void TfrmPublish::loadSettings() {
    const TUser& user = UserSettings();
    setWindowTitle(LangText(Text::PublishCaption, fPackage.ApplicationName));

    // The project's own key store first, else the one used last.
    QString location =
        QFileInfo(fPackage.keyStorePath).isFile() ? fPackage.keyStorePath : user.keyStorePath;
    if (!QFileInfo(location).isFile()) {
        const QString fallback = fKeytool.KeyRootPath() + DefaultKeyStoreName;
        location = QFileInfo(fallback).isFile() ? fallback : QString();
    }
    // Missing leaves the password empty without a word. Only an unanswering keyring shows the
    // note.
    const TKeyring::Reading remembered = RememberedStorePassword(user, Keyring(), location);
    fKeyStorePage->load(location, remembered.secret);
    if (remembered.status == TKeyring::Status::Unavailable)
        fKeyStorePage->showNotRemembered();
    fApplicationPage->load(fPackage, FadAds);
    // Filling the pages fires changed, which sets fTyped; it is cleared so that prefilled fields
    // raise no message.
    fTyped = false;
    // The web game needs no key: the wizard starts where it is published.
    if (fApplicationPage->chosenFormat() == TPackageFormat::Web)
        showPage(TWizardPage::CreateAndSign);
    UpdateButtons();
}

void TfrmPublish::chooseWebGame() {
    fApplicationPage->chooseFormat(TPackageFormat::Web);
    showPage(TWizardPage::CreateAndSign);
    UpdateButtons();
}

TWizardFields TfrmPublish::fields() const {
    TWizardFields f;
    fKeyStorePage->readInto(f);
    fKeyPage->readInto(f);
    fNewKeyPage->readInto(f);
    fApplicationPage->readInto(f);
    return f;
}

void TfrmPublish::UpdateButtons() {
    UpdateInformation();
    // While busy the information line is still updated, but the buttons stay as setBusy locked
    // them.
    if (fBusy)
        return;
    const TWizardButtons allowed = WizardButtons(page(), fields());
    btnBack->setEnabled(allowed.back);
    btnNext->setEnabled(allowed.next);
    btnFinish->setEnabled(allowed.finish);
    btnCancel->setEnabled(allowed.cancel);
    fApplicationPage->updateAdControls();
}

void TfrmPublish::UpdateInformation() {
    // The key pages say what is missing once the user has typed there.
    const bool quiet = page() != TWizardPage::CreateAndSign && !fTyped;
    const std::optional<Text> entry = WizardInformation(page(), fields());
    lblInformation->setText(entry && !quiet ? LangText(*entry) : QString());
    imgError->setVisible(!lblInformation->text().isEmpty());
    if (!quiet && page() == TWizardPage::NewKey && entry && *entry == Text::NoOwnerName)
        fNewKeyPage->focusOwnerName();
}

void TfrmPublish::showPage(TWizardPage page) {
    pgcWizard->setCurrentIndex(static_cast<int>(page));
    // Each page change makes the new page quiet until typed in.
    fTyped = false;
}

void TfrmPublish::setBusy(bool busy) {
    fBusy = busy;
    // Leaving busy always brings the pages back in place of the progress panel.
    if (!busy)
        stkBody->setCurrentWidget(pgcWizard);
    pgcWizard->setEnabled(!busy);
    lblHowToBuild->setEnabled(!busy);
    if (busy) {
        // runPublisher re-enables Cancel after this, so a publish can be stopped.
        for (QPushButton* b : {btnBack, btnNext, btnFinish, btnCancel})
            b->setEnabled(false);
    } else {
        lblProgress->clear();
        pbPublish->setVisible(false);
        // Runs after fBusy is cleared, so the buttons are set from the page again.
        UpdateButtons();
    }
}

void TfrmPublish::ShowProgress(const QString& line) {
    lblProgress->setText(line);
}

// One bar for the whole publish: a step for each picture, then packing and signing; the line
// above it names the step.
void TfrmPublish::ShowStep(const PublishProgress& progress) {
    // Example: 10 pictures give a maximum of 12; picture 4 sets 4, packing 10, signing 11.
    if (progress.step == PublishStep::Pictures)
        pbPublish->setMaximum(static_cast<int>(progress.total) + 2);
    // Before the first Pictures step the maximum is the 2 set by runPublisher, so pictures is 0.
    const int pictures = pbPublish->maximum() - 2;
    pbPublish->setVisible(true);
    switch (progress.step) {
    case PublishStep::Pictures:
        pbPublish->setValue(static_cast<int>(progress.done));
        ShowProgress(LangText(Text::PicturesWritten, static_cast<int>(progress.done), pictures));
        break;
    case PublishStep::Packing:
        pbPublish->setValue(pictures);
        ShowProgress(LangText(Text::ProgressPacking));
        break;
    case PublishStep::Signing:
        pbPublish->setValue(pictures + 1);
        ShowProgress(LangText(Text::SigningAndAligning));
        break;
    }
    pbPublish->setFormat(LangText(Text::ProgressCount, pbPublish->value(), pbPublish->maximum()));
}

// Runs the publisher on a thread of its own; the wizard repaints and shows the progress
// meanwhile (its controls are locked by the busy step, but for Cancel, which stops it). False
// when Cancel stopped it.
bool TfrmPublish::runPublisher(std::int32_t appType, const QString& publishId) {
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
    // Packing and signing alone, until the first Pictures step sets the real maximum.
    pbPublish->setRange(0, 2); // until the pictures are counted
    pbPublish->setFormat(LangText(Text::ProgressCount, 0, 2));
    // The flag lives on this stack; fPublishStop and the publisher point to it only until the
    // pointers are cleared below.
    TCancelFlag stop;
    Fpublisher->setCancelFlag(&stop);
    fPublishStop = &stop;
    // setBusy disabled it; enabled again, Cancel reaches reject, which sees fPublishStop.
    btnCancel->setEnabled(true);
    std::exception_ptr failure;
    QEventLoop loop;
    // An exception cannot cross threads: it is caught on the worker and carried back in failure.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            Fpublisher->PublishApplication(appType, publishId);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    // finished reaches the loop as a queued event, so a thread that ends before exec still ends
    // the loop.
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // The thread must be fully done before failure is read and the QThread is destroyed.
    worker->wait();
    fPublishStop = nullptr;
    btnCancel->setEnabled(false);
    Fpublisher->setCancelFlag(nullptr);
    Fpublisher->setProgressHandler({});
    // Delivers the still-queued ShowStep and ShowProgress calls before the publish is taken as
    // ended.
    QCoreApplication::sendPostedEvents(this); // the last steps' lines
    // Stopped, the publish leaves nothing behind, and the wizard stays where it was.
    if (failure && !stop.cancelled())
        std::rethrow_exception(failure);
    return !failure;
}

// The estimated size and the warnings before publishing; false when the user stops there.
bool TfrmPublish::acceptEstimate() {
    const PackageEstimate estimate =
        EstimatePackage(Fpublisher->userData(), Fpublisher->publishInfo().compactPictures);
    ShowProgress(estimate.summary);
    if (estimate.warnings.isEmpty())
        return true;
    // Each warning is set apart by a blank line, with the question last.
    const QString text = estimate.warnings.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n") +
                         LangText(Text::PublishAnyway);
    return ask(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QMessageBox::StandardButton TfrmPublish::ask(QMessageBox::Icon icon, const QString& text,
                                             QMessageBox::StandardButtons buttons) {
    // The user answers with the normal cursor, even in the middle of a step.
    const bool waiting = QApplication::overrideCursor() != nullptr;
    // The arrow is pushed onto the override cursor stack and popped after, leaving the wait cursor
    // beneath.
    if (waiting)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const QMessageBox::StandardButton answer = Prompter().message(this, icon, text, buttons);
    if (waiting)
        QApplication::restoreOverrideCursor();
    return answer;
}

void TfrmPublish::btnNextClick() {
    // The key tool's wait handler processes events, so a Next delivered while a step runs must be
    // ignored.
    if (fBusy)
        return;
    // A failed step is reported once the wizard has come back to life.
    RunReporting(this, [this] {
        TBusyStep step(*this);
        runNextStep();
    });
}

void TfrmPublish::runNextStep() {
    // Read before the switch; only the first two pages use them.
    const QString location = fKeyStorePage->location();
    const QString password = fKeyStorePage->password();
    switch (page()) {
    case TWizardPage::SelectKeystore:
        if (fKeyStorePage->useExisting())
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
    // A wrong password leaves the wizard on the key store page.
    if (!fKeytool.ValidateStorePassword(location, password)) {
        ShowWrongPassword();
        return;
    }
    TUser& user = UserSettings();
    // The location is remembered both for the user and for the project.
    user.keyStorePath = fPackage.keyStorePath = location;
    // Failing to remember the password only shows the note; the step goes on.
    if (!RememberStorePassword(user, Keyring(), location, password))
        fKeyStorePage->showNotRemembered();
    // A store this wizard made holds one key named like the store, with the store's password.
    const QString alias = TKeyTool::KeyNameOf(location);
    // When that key opens with the store password, the key page is skipped.
    if (fKeytool.ValidateKeyPassword(location, password, alias, password)) {
        AcceptKey(location, password, alias, password);
        return;
    }
    QStringList keys;
    // Otherwise the user picks a key from the store's list.
    fKeytool.GetKeyList(location, password, &keys);
    fKeyPage->setKeys(keys);
    showPage(TWizardPage::SelectKey);
}

void TfrmPublish::prepareNewKey() {
    const QString folder = StartFolder(UserSettings().newKeyStorePath, fKeytool.KeyRootPath());
    // The path offered is default.key in the start folder.
    fNewKeyPage->prepare(folder + DefaultKeyStoreName);
    showPage(TWizardPage::NewKey);
}

void TfrmPublish::chooseKey(const QString& location, const QString& password) {
    const QString alias = fKeyPage->alias();
    const QString keyPassword = fKeyPage->keyPassword();
    if (fKeytool.ValidateKeyPassword(location, password, alias, keyPassword))
        AcceptKey(location, password, alias, keyPassword);
    else
        ShowWrongPassword();
}

void TfrmPublish::createKeyStore() {
    const QString location = fNewKeyPage->location();
    // Made first so the key tool can write the store there.
    QDir().mkpath(FolderOf(location));
    try {
        fKeytool.CreateKey();
        // A runtime too old for the tool may fail without the mark the key tool looks for.
        if (!QFileInfo(location).isFile())
            throw Error(LangText(Text::KeyStoreNotCreated, location));
    } catch (const Error& error) {
        // Both the tool's errors and the missing file end here; the wizard stays on the page.
        ShowKeyToolError(error.message());
        return;
    }
    // The tool's own store, alias and password; the store password doubles as the key password.
    AcceptKey(fKeytool.KeyPath(), fKeytool.KeyPassword(), fKeytool.KeyName(),
              fKeytool.KeyPassword());
    UserSettings().keyStorePath = fPackage.keyStorePath = location;
    UserSettings().newKeyStorePath = fPackage.newKeyStorePath = location;
    // The result page mentions the new store only for a non-web package.
    fCreatedStore = true;
}

void TfrmPublish::publishApplication() {
    const TPackageFormat format = fApplicationPage->chosenFormat();
    const bool web = format == TPackageFormat::Web;
    if (!web && fStoreName.isEmpty()) { // came here for the web game: the key comes first
        showPage(TWizardPage::SelectKeystore);
        return;
    }
    const QString dest = fApplicationPage->destination();
    // Answering No leaves the wizard on this page with nothing written.
    if (QFileInfo::exists(dest) && ask(QMessageBox::Question, LangText(Text::ReplacePackage, dest),
                                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The page's values go into fPackage before the plan is made from it.
    fApplicationPage->save(fPackage);

    TPublishInfo& info = Fpublisher->publishInfo();
    info =
        PlanPublish(fPackage, fLook, UserSettings().androidSdk,
                    web ? TSigningKey{} : TSigningKey{fStoreName, fStorePass, fKeyName, fKeyPass},
                    dest, format);
    info.keepWorkFolder = qEnvironmentVariableIsSet("QUARMEL_KEEP_WORK");

    // The progress panel is shown before the estimate. On No, the busy step's end brings the pages
    // back.
    stkBody->setCurrentWidget(pnlProgress);
    if (!acceptEstimate())
        return;
    ShowProgress(LangText(Text::ProgressPreparing));
    // When stopped, the wizard stays on CreateAndSign.
    if (!runPublisher(fApplicationPage->appType(), fApplicationPage->publishId()))
        return;
    showPage(TWizardPage::SignResult);
    fResultPage->showResult(dest, fStoreName, fCreatedStore && !web);
}

void TfrmPublish::AcceptKey(const QString& store, const QString& storePassword,
                            const QString& alias, const QString& keyPassword) {
    // fStoreName being set is what publishApplication checks to know a key was chosen.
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
    // When any mark occurs the Java runtime cannot run the tools at all. The user is sent to the
    // install page instead of being shown the message.
    if (!runtimeUnusable) {
        ask(QMessageBox::Critical, LangText(Text::KeyToolFailed, message), QMessageBox::Ok);
        return;
    }
    ask(QMessageBox::Information, LangText(Text::JavaCannotRun), QMessageBox::Ok);
    ShellOpen(LangText(Text::JavaInstallPage));
    // QDialog::reject directly, since the wizard's own reject ignores it while the step is busy.
    QDialog::reject();
}

void TfrmPublish::btnBackClick() {
    // Going back from a newly made store hands its location to the key store page.
    if (page() == TWizardPage::CreateAndSign && !fKeyStorePage->useExisting())
        fKeyStorePage->offerStore(fNewKeyPage->location());
    showPage(TWizardPage::SelectKeystore);
    UpdateButtons();
}

void TfrmPublish::clickNextIfEnabled() {
    // Enter in a page's field moves on only when Next is allowed.
    if (btnNext->isEnabled())
        btnNext->click();
}

void TfrmPublish::appNameChanged() {
    UpdateButtons();
    // The page follows the app name only while the fields allow Next.
    if (btnNext->isEnabled())
        fApplicationPage->followAppName();
}

} // namespace quarmel
