/*
 * Tests the publish wizard from end to end, along with the rule functions behind its pages. The
 * Wizard fixture gives each test fresh user settings in its own folder, a pair of two pictures
 * with one marked difference, a scripted prompter and an in-memory keyring. Run shows a
 * TfrmPublish wired to a TFindDifferencePublish. The publisher's progress lines go to the wizard's
 * handler and then to optional test hooks, and the wizard's package is copied back into the
 * fixture's project when the Run is destroyed. Tests fill named widgets, click Next, and then
 * check the page, the prompter's messages, the settings, the keyring, and packages verified with
 * apksigner, jarsigner or unzip.
 */
#include "DetectFixtures.h"
#include "MemoryKeyring.h"
#include "ProgramRun.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "detect/PairCheck.h"
#include "lang/LangStrings.h"
#include "model/ProjectFile.h"
#include "publish/FindDifferencePublish.h"
#include "settings/User.h"
#include "tools/JavaRuntime.h"
#include "tools/KeyTool.h"
#include "util/AppUtils.h"
#include "wizard/PublishWizard.h"
#include "wizard/StorePasswords.h"
#include "wizard/WizardPages.h"
#include "wizard/WizardRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace quarmel;
using quarmel::test::TPrompterScope;

namespace {

// Gives "ok" when the program exits with code 0, and otherwise its output, so a failed comparison
// prints why the tool refused.
QString runTool(const QString& program, const QStringList& arguments) {
    const test::ProgramRun run = test::RunProgram(program, arguments);
    return run.exitCode == 0 ? QStringLiteral("ok") : run.output;
}

// Finds a widget by object name. A missing one records a non-fatal failure naming it, and the null
// pointer is returned as found.
template <typename T> T* child(const QWidget& wizard, const char* name) {
    T* found = wizard.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QLineEdit* edit(const QWidget& wizard, const char* name) {
    return child<QLineEdit>(wizard, name);
}

QPushButton* button(const QWidget& wizard, const char* name) {
    return child<QPushButton>(wizard, name);
}

// The wizard's information line, where the page rules give the reason Next is disabled.
QString information(const QWidget& wizard) {
    return child<QLabel>(wizard, "lblInformation")->text();
}

// Asserts that Next is enabled, printing the information line on failure, before clicking it. A
// failed ASSERT returns only from this helper, so the calling test goes on.
void next(const TfrmPublish& wizard) {
    QPushButton* btnNext = button(wizard, "btnNext");
    ASSERT_TRUE(btnNext->isEnabled()) << information(wizard).toStdString();
    btnNext->click();
}

// Records the links of a scheme the wizard opens instead of letting the desktop open them.
class TLinkCatcher : public QObject {
    Q_OBJECT
public:
    // setUrlHandler sends every QDesktopServices::openUrl of this scheme to the slot named "open"
    // on this object, so that slot must keep its name and its QUrl parameter. The destructor
    // removes the handler.
    explicit TLinkCatcher(const QString& scheme)
        : fScheme(scheme) {
        QDesktopServices::setUrlHandler(fScheme, this, "open");
    }
    ~TLinkCatcher() override { QDesktopServices::unsetUrlHandler(fScheme); }
    // The URLs opened, as strings, in the order they were opened.
    QStringList opened;

private:
    QString fScheme;

public slots:
    void open(const QUrl& url) { opened << url.toString(); }
};

} // namespace

// Each test starts from fresh settings whose key and package folders lie in its own folder.
class Wizard : public quarmel::test::TempFolderTest {
protected:
    // The global user settings are replaced by ones kept under this test's folder. The project
    // defaults come from a separate folder, so they do not share the settings just made.
    void SetUp() override {
        UserSettings() = TUser(path("UserConfig"));
        QDir().mkpath(path("out"));
        // The project's package values, as a new project has them.
        fPackage = ProjectSettings::From(TUser(path("Defaults")));
        fPackage.apkPath = path("out/last.apk");
        UserSettings().newKeyStorePath = path("keys/last.key");
        // The two pictures differ in one pixel at (10, 10), which lies inside the marked rectangle
        // added below.
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(QColor(40, 160, 90));
        picture.save(path("left.png"));
        picture.setPixelColor(10, 10, Qt::red);
        picture.save(path("right.png"));
        fPair.caption = QStringLiteral("Meadow");
        fPair.image1 = path("left.png");
        fPair.image2 = path("right.png");
        fPair.addDifference({5, 5, 20, 20});
        // The pool keeps the pair's address, so later changes to fPair, such as swapping image2,
        // reach the next publish.
        fPool.put(&fPair);
    }

    // A wizard shown on the screen, publishing the test's pair of a project with package. The
    // publisher runs on a thread of its own; onLine runs on the wizard's, after the wizard has
    // shown the line, and afterLine on the publisher's, after handing the line on. The wizard's
    // choices become the project's when it goes.
    struct Run {
        // The wizard is declared before the publisher, so it already exists when the publisher's
        // callback is built and outlives the publisher.
        Run(ProjectSettings& package, const TDifferenceInfoPool& pool,
            std::function<void(TfrmPublish&)> onLine = {},
            std::function<void(const QString&)> afterLine = {})
            : package(package)
            , publisher(pool, GameLook(), package, [this, onLine, afterLine](const QString& line) {
                // This runs on the publisher's thread. The wizard's handler gets the line first;
                // onLine is then queued to the wizard's thread, so it sees the line already shown.
                // afterLine runs at once on the publisher's thread, which lets a test hold the
                // publisher at a chosen line.
                wizard.progressHandler()(line);
                if (onLine)
                    QMetaObject::invokeMethod(
                        &wizard, [this, onLine] { onLine(wizard); }, Qt::QueuedConnection);
                if (afterLine)
                    afterLine(line);
            }) {
            wizard.setProject(package, GameLook());
            wizard.setPublisher(&publisher);
            wizard.setAdAds(true);
            wizard.show();
            // The wizard must be exposed before the tests check isVisible on its widgets.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&wizard));
        }
        // Runs before the members are destroyed, so the project the test passed in ends up with
        // the choices the user made in the wizard.
        ~Run() { package = wizard.package(); }
        ProjectSettings& package;
        TfrmPublish wizard;
        TFindDifferencePublish publisher;
    };

    ProjectSettings fPackage;
    TDifferenceInfo fPair;
    TDifferenceInfoPool fPool;
    TPrompterScope fPrompter;
    test::TMemoryKeyring fKeyring;
};

TEST_F(Wizard, NewKeyStoreLeadsToAVerifiedPackageAndIsAcceptedStraightAwayNextTime) {
    const QString store = path("store/Game Key.key");
    const QString dest = path("out/Spot It.apk");
    QStringList steps;
    QStringList bar;
    // Flags gathered across every progress line: any enabled Back, Next or Finish sets the first
    // one, and a single disabled Cancel clears the second.
    bool buttonsDuringSteps = false;
    bool cancelDuringSteps = true;
    {
        Run run(fPackage, fPool, [&](TfrmPublish& wizard) {
            steps << child<QLabel>(wizard, "lblProgress")->text();
            const auto* progress = child<QProgressBar>(wizard, "pbPublish");
            // Records "format value/maximum" for each line, with the format left empty while the
            // bar is hidden.
            bar << QStringLiteral("%1 %2/%3")
                       .arg(progress->isVisible() ? progress->format() : QString())
                       .arg(progress->value())
                       .arg(progress->maximum());
            for (const char* name : {"btnBack", "btnNext", "btnFinish"})
                buttonsDuringSteps |= button(wizard, name)->isEnabled();
            cancelDuringSteps &= button(wizard, "btnCancel")->isEnabled();
        });
        TfrmPublish& wizard = run.wizard;
        EXPECT_EQ(wizard.windowTitle(), LangText(Text::PublishCaption, QStringLiteral("New game")));
        // No store anywhere: the new-store choice, the existing-store controls disabled.
        EXPECT_TRUE(child<QRadioButton>(wizard, "rbCreateNewStore")->isChecked());
        EXPECT_FALSE(edit(wizard, "edtLocation")->isEnabled());
        // The default destination takes the project's name, "New game", in the output folder of
        // the last package.
        EXPECT_EQ(edit(wizard, "edtDestPath")->text(), path("out/New game.apk"));

        // With the new-store choice checked, Next leads to the NewKey page.
        next(wizard);
        ASSERT_EQ(wizard.page(), TWizardPage::NewKey);
        EXPECT_EQ(edit(wizard, "edtNewLocation")->text(), path("keys/default.key"));
        // No default password anybody could know.
        EXPECT_TRUE(edit(wizard, "edtNewPassword")->text().isEmpty());
        EXPECT_TRUE(edit(wizard, "edtNewConfirm")->text().isEmpty());
        // The owner is the user as the system knows them; the password stays hidden, and the
        // page says nothing is missing before anything is typed.
        EXPECT_EQ(edit(wizard, "edtCN")->text(), UserFullName());
        EXPECT_FALSE(child<QCheckBox>(wizard, "chkShowPswd")->isChecked());
        EXPECT_EQ(edit(wizard, "edtNewPassword")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(information(wizard), "");
        EXPECT_FALSE(button(wizard, "btnNext")->isEnabled());
        EXPECT_EQ(edit(wizard, "edtVaidity")->text(), "25");
        // A five-letter password, even when confirmed, leaves Next disabled. The seven-letter one
        // below passes once the confirmation matches.
        edit(wizard, "edtNewLocation")->setText(store);
        edit(wizard, "edtNewPassword")->setText("s3cre");
        edit(wizard, "edtNewConfirm")->setText("s3cre");
        EXPECT_FALSE(button(wizard, "btnNext")->isEnabled());
        // With the confirmation emptied, the passwords differ and the information line says so.
        edit(wizard, "edtNewConfirm")->clear();
        edit(wizard, "edtNewPassword")->setText("s3cret!");
        EXPECT_EQ(information(wizard), LangText(Text::PasswordsDiffer));
        edit(wizard, "edtNewConfirm")->setText("s3cret!");
        edit(wizard, "edtO")->setText("Test Games");
        // Next creates the store at a path whose folder does not exist yet and whose name has a
        // blank, then writes it as both the store to use and the new store's default.
        next(wizard);
        ASSERT_EQ(wizard.page(), TWizardPage::CreateAndSign)
            << fPrompter->asked().join('\n').toStdString();
        EXPECT_TRUE(QFileInfo(store).isFile());
        EXPECT_EQ(UserSettings().keyStorePath, store);
        EXPECT_EQ(UserSettings().newKeyStorePath, store);

        // The destination follows the app name only while the page is valid.
        EXPECT_EQ(information(wizard), LangText(Text::NoPackageName));
        // While the package name is missing, the page is invalid and the destination keeps its
        // name.
        edit(wizard, "edtMagazineName")->setText("Spot It");
        EXPECT_EQ(edit(wizard, "edtDestPath")->text(), path("out/New game.apk"));
        edit(wizard, "edtPackageName")->setText("spotit");
        // Backspace and T retype the name's last letter as key events once the page is valid, and
        // the destination becomes "Spot It.apk".
        QTest::keyClick(edit(wizard, "edtMagazineName"), Qt::Key_Backspace);
        QTest::keyClick(edit(wizard, "edtMagazineName"), Qt::Key_T);
        EXPECT_EQ(edit(wizard, "edtDestPath")->text(), dest);
        child<QSpinBox>(wizard, "udVersionCode")->setValue(3);
        edit(wizard, "edtVersionName")->setText("1.3");
        // Ads the game cannot show are not offered; the line says why.
        EXPECT_FALSE(child<QCheckBox>(wizard, "chkEmbedAd")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(wizard, "chkEmbedAd")->isEnabled());
        EXPECT_EQ(child<QLabel>(wizard, "lblAdsHint")->text(), LangText(Text::AdsUnavailable));
        EXPECT_TRUE(child<QRadioButton>(wizard, "rbFormatApk")->isChecked());
        // A publisher id is typed while ads are off; it is still kept in the project, as checked
        // below.
        edit(wizard, "edtAdmobPublish")->setText("pub-123");
        // Next runs the publish on the publisher's thread; on failure, the prompter's messages
        // tell why.
        next(wizard);
        ASSERT_EQ(wizard.page(), TWizardPage::SignResult)
            << fPrompter->asked().join('\n').toStdString();
        EXPECT_EQ(child<QLabel>(wizard, "lblSuccess")->text(),
                  LangText(Text::PackageBuilt, "Spot It.apk"));
        EXPECT_EQ(button(wizard, "lblOpenFolder")->text(),
                  LangText(Text::OpenPackageFolder, path("out/")));
        // The new store is the upload key of every update: the page says where it is.
        EXPECT_TRUE(child<QLabel>(wizard, "lblKeyStoreNote")->isVisible());
        EXPECT_EQ(child<QLabel>(wizard, "lblKeyStoreNote")->text(),
                  LangText(Text::KeepKeyStoreSafe, store));
        EXPECT_FALSE(button(wizard, "btnCancel")->isEnabled());
        EXPECT_TRUE(child<QLabel>(wizard, "lblProgress")->text().isEmpty());
        // Clicking the four link buttons should open, in that order, the package folder and three
        // guides under the program folder, all as file: URLs.
        TLinkCatcher files(QStringLiteral("file"));
        for (const char* link :
             {"lblOpenFolder", "lblOpenMarket", "lblTestSuggest", "lblHowToBuild"})
            button(wizard, link)->click();
        const QStringList documents = {path("out/"), ProgramFolder() + LangText(Text::PublishGuide),
                                       ProgramFolder() + LangText(Text::TestOnDeviceGuide),
                                       ProgramFolder() + LangText(Text::BuildGuide)};
        QStringList urls;
        for (const QString& document : documents)
            urls << QUrl::fromLocalFile(document).toString();
        EXPECT_EQ(files.opened.join(u'\n'), urls.join(u'\n'));
        button(wizard, "btnFinish")->click();
        EXPECT_EQ(wizard.result(), QDialog::Accepted);
    }
    EXPECT_EQ(steps.size(), 6);
    EXPECT_EQ(steps.value(0), LangText(Text::ProgressTemplateReady));
    // The bar: the two pictures, then packing, then signing and aligning.
    EXPECT_EQ(bar.value(2), LangText(Text::ProgressCount, 2, 4) + " 2/4");
    EXPECT_EQ(bar.value(3), LangText(Text::ProgressCount, 2, 4) + " 2/4");
    EXPECT_EQ(bar.value(5), LangText(Text::ProgressCount, 3, 4) + " 3/4");
    EXPECT_FALSE(buttonsDuringSteps);
    EXPECT_TRUE(cancelDuringSteps);
    // apksigner accepts the signature for Android API level 21 and up.
    EXPECT_EQ(runTool("apksigner", {"verify", "--min-sdk-version", "21", dest}), "ok");
    // The Run has been destroyed, so fPackage holds what was chosen in the wizard.
    const ProjectSettings& user = fPackage;
    EXPECT_EQ(user.apkPath, dest);
    EXPECT_EQ(user.ApplicationName, "Spot It");
    EXPECT_EQ(user.packageName, "spotit");
    EXPECT_EQ(user.PackagePrefix, "com.kitzo.finddifference");
    EXPECT_EQ(user.VersionCode, 3);
    EXPECT_EQ(user.VersionName, "1.3");
    EXPECT_EQ(user.applicationType, 0);
    EXPECT_EQ(user.admobPublishId, "pub-123");

    // Next time the store is offered; its one key is named like it and shares its password.
    Run again(fPackage, fPool);
    TfrmPublish& wizard = again.wizard;
    EXPECT_TRUE(child<QRadioButton>(wizard, "rbUseExistsStore")->isChecked());
    EXPECT_EQ(edit(wizard, "edtLocation")->text(), store);
    EXPECT_EQ(edit(wizard, "edtDestPath")->text(), dest);
    edit(wizard, "edtPassword")->setText("s3cret!");
    next(wizard);
    ASSERT_EQ(wizard.page(), TWizardPage::CreateAndSign);
    // The password is remembered in the keyring, never in the settings file.
    EXPECT_TRUE(UserSettings().keyStorePassword.isEmpty());
    EXPECT_EQ(RememberedStorePassword(UserSettings(), fKeyring, store).secret, "s3cret!");
    edit(wizard, "edtVersionName")->setText("1.4");
    // The answers in order: No to replacing the package, so the wizard stays; Yes to replacing it;
    // No to the wide-picture warning, so it stays again; Yes to replacing it on the last try.
    fPrompter->buttons = {QMessageBox::No, QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes};
    next(wizard);
    EXPECT_EQ(wizard.page(), TWizardPage::CreateAndSign);
    EXPECT_EQ(fPrompter->asked(), QStringList{LangText(Text::ReplacePackage, dest)});
    // A picture wider than a phone shows well is warned about, naming its pair; No stops there.
    const QString right = fPair.image2;
    // A picture 4097 pixels wide replaces the right picture of the pool's pair.
    QImage(4097, 2, QImage::Format_RGB32).save(path("wide.png"));
    fPair.image2 = path("wide.png");
    next(wizard);
    EXPECT_EQ(wizard.page(), TWizardPage::CreateAndSign);
    // The third message, after two replace questions, is the warning, and it names the pair by its
    // caption.
    EXPECT_TRUE(fPrompter->asked().value(2).contains("\"Meadow\""))
        << fPrompter->asked().value(2).toStdString();
    fPair.image2 = right;
    next(wizard);
    ASSERT_EQ(wizard.page(), TWizardPage::SignResult)
        << fPrompter->asked().join('\n').toStdString();
    // The note about keeping the store is not shown when an existing store was used.
    EXPECT_FALSE(child<QLabel>(wizard, "lblKeyStoreNote")->isVisible());
    EXPECT_EQ(runTool("apksigner", {"verify", "--min-sdk-version", "21", dest}), "ok");
}

// The Play format gives a signed App Bundle, and is offered again next time.
TEST_F(Wizard, GooglePlayFormatWritesAnAppBundleAndIsRemembered) {
    // Makes a store with a known password and stores only its path, so the wizard opens on the
    // existing-store choice.
    TKeyTool tool;
    tool.SetKeyPath(path("keys/play.key"));
    tool.SetKeyPassword("play pass");
    tool.SetCreatorName("Player");
    tool.CreateKey();
    UserSettings().keyStorePath = path("keys/play.key");
    {
        Run run(fPackage, fPool);
        TfrmPublish& wizard = run.wizard;
        edit(wizard, "edtPassword")->setText("play pass");
        next(wizard);
        ASSERT_EQ(wizard.page(), TWizardPage::CreateAndSign);
        edit(wizard, "edtPackageName")->setText("meadow");
        // Choosing the bundle format changes the destination's extension to .aab.
        child<QRadioButton>(wizard, "rbFormatBundle")->click();
        EXPECT_EQ(edit(wizard, "edtDestPath")->text(), path("out/New game.aab"));
        EXPECT_EQ(child<QLabel>(wizard, "lblFormatHint")->text(), LangText(Text::FormatHint));
        next(wizard);
        ASSERT_EQ(wizard.page(), TWizardPage::SignResult)
            << fPrompter->asked().join('\n').toStdString();
        EXPECT_EQ(child<QLabel>(wizard, "lblSuccess")->text(),
                  LangText(Text::PackageBuilt, "New game.aab"));
    }
    EXPECT_EQ(fPackage.apkPath, path("out/New game.aab"));
    // The bundle's signature is checked with jarsigner.
    EXPECT_TRUE(test::RunProgram("jarsigner", {"-verify", path("out/New game.aab")})
                    .output.contains("jar verified."));

    Run again(fPackage, fPool);
    // The project now holds the bundle format, so the next wizard opens with it chosen.
    EXPECT_TRUE(child<QRadioButton>(again.wizard, "rbFormatBundle")->isChecked());
    EXPECT_EQ(edit(again.wizard, "edtDestPath")->text(), path("out/New game.aab"));
}

// The web game skips the key pages: asked for from the first page, it is published with no key,
// and the wizard opens on its page next time. Another format chosen there asks for the key.
TEST_F(Wizard, TheWebGameNeedsNoKey) {
    const QString dest = path("out/New game.zip");
    {
        Run run(fPackage, fPool);
        TfrmPublish& wizard = run.wizard;
        // When the environment variable names a folder, the pages are saved there as pictures.
        const QString shots =
            QProcessEnvironment::systemEnvironment().value("QUARMEL_WIZARD_SHOTS");
        if (!shots.isEmpty())
            wizard.grab().save(shots + "/wizard_key_store.png");
        // The web-game link on the first page goes straight to CreateAndSign with the web format
        // checked.
        button(wizard, "lblWebGame")->click();
        ASSERT_EQ(wizard.page(), TWizardPage::CreateAndSign);
        EXPECT_TRUE(child<QRadioButton>(wizard, "rbFormatWeb")->isChecked());
        EXPECT_EQ(edit(wizard, "edtDestPath")->text(), dest);
        edit(wizard, "edtPackageName")->setText("meadow");
        if (!shots.isEmpty())
            wizard.grab().save(shots + "/wizard_web.png");
        next(wizard);
        ASSERT_EQ(wizard.page(), TWizardPage::SignResult)
            << fPrompter->asked().join('\n').toStdString();
        EXPECT_EQ(child<QLabel>(wizard, "lblSuccess")->text(),
                  LangText(Text::PackageBuilt, "New game.zip"));
        EXPECT_FALSE(child<QLabel>(wizard, "lblKeyStoreNote")->isVisible());
    }
    // unzip -Z1 lists one entry name per line. The zip must hold the page, its data and the
    // pictures, but no Android code.
    const test::ProgramRun listing = test::RunProgram("unzip", {"-Z1", dest});
    EXPECT_EQ(listing.exitCode, 0);
    for (const char* name : {"index.html", "offline.json", "pairs1_image1.jpg"})
        EXPECT_TRUE(listing.output.split('\n').contains(name)) << listing.output.toStdString();
    EXPECT_FALSE(listing.output.contains("classes.dex")) << listing.output.toStdString();
    EXPECT_TRUE(fPackage.keyStorePath.isEmpty());
    EXPECT_EQ(fPackage.apkPath, dest);

    // The demo, the next time.
    const ProjectData demo = ReadProjectFile(ProgramFolder() + "demo/demo.xml");
    TDifferenceInfoPool demoPool;
    for (const TDifferenceInfo& pair : demo.pairs)
        demoPool.put(&pair);
    Run again(fPackage, demoPool);
    TfrmPublish& wizard = again.wizard;
    // The remembered web format makes the wizard open on CreateAndSign.
    ASSERT_EQ(wizard.page(), TWizardPage::CreateAndSign);
    EXPECT_TRUE(child<QRadioButton>(wizard, "rbFormatWeb")->isChecked());
    child<QRadioButton>(wizard, "rbFormatApk")->click();
    EXPECT_EQ(edit(wizard, "edtDestPath")->text(), path("out/New game.apk"));
    // With APK chosen, Next goes back to the key pages without building anything.
    next(wizard);
    EXPECT_EQ(wizard.page(), TWizardPage::SelectKeystore);
    EXPECT_FALSE(QFileInfo::exists(path("out/New game.apk")));
    button(wizard, "lblWebGame")->click();
    fPrompter->buttons = {QMessageBox::Yes}; // replace the zip
    next(wizard);
    ASSERT_EQ(wizard.page(), TWizardPage::SignResult)
        << fPrompter->asked().join('\n').toStdString();
    EXPECT_EQ(fPrompter->asked(), QStringList{LangText(Text::ReplacePackage, dest)});
    // An image of the demo's third pair shows that the demo's pairs were packed.
    EXPECT_TRUE(test::RunProgram("unzip", {"-Z1", dest}).output.contains("pairs3_image2.jpg"));
}

// The publish waits after its pictures until Cancel is clicked: the progress shows on a panel
// of its own (the step's line, then a bar of the steps done and in all), Cancel stops the
// publish, the wizard stays on its page, and the earlier package is as it was, with neither a
// partial package nor a work folder beside it. With QUARMEL_WIZARD_SHOTS=DIR set, the wizard's
// progress is saved as DIR/publish-progress.png.
TEST_F(Wizard, CancelStopsThePublishAndLeavesTheEarlierPackage) {
    // A store with a known password is made, and a file already lies at the destination.
    TKeyTool tool;
    tool.SetKeyPath(path("keys/play.key"));
    tool.SetKeyPassword("play pass");
    tool.SetCreatorName("Player");
    tool.CreateKey();
    UserSettings().keyStorePath = path("keys/play.key");
    const QString dest = path("out/New game.apk");
    test::writeFile(dest, "the earlier package");
    // Yes to the question whether to replace the earlier package.
    fPrompter->buttons = {QMessageBox::Yes}; // replace it
    // The semaphore holds the publisher at the paused line: afterLine blocks on acquire in the
    // publisher's thread until onLine, on the wizard's thread, has checked the panel and clicked
    // Cancel, then releases it. Cancel therefore always comes at the same step.
    QSemaphore clicked;
    const QString paused = LangText(Text::ProgressContentWritten);
    Run run(
        fPackage, fPool,
        [&](TfrmPublish& wizard) {
            // Every other line is ignored; the checks run only at the line where the publisher
            // waits.
            if (child<QLabel>(wizard, "lblProgress")->text() != paused)
                return;
            const auto* bar = child<QProgressBar>(wizard, "pbPublish");
            EXPECT_TRUE(bar->isVisible());
            EXPECT_EQ(bar->text(), LangText(Text::ProgressCount, 2, 4));
            for (const char* name : {"lblProgress", "pbPublish"})
                EXPECT_EQ(child<QWidget>(wizard, name)->parentWidget()->objectName(),
                          "pnlProgress");
            const QString shots = qEnvironmentVariable("QUARMEL_WIZARD_SHOTS");
            if (!shots.isEmpty())
                wizard.grab().save(shots + "/publish-progress.png");
            EXPECT_TRUE(button(wizard, "btnCancel")->isEnabled());
            button(wizard, "btnCancel")->click();
            clicked.release();
        },
        [&](const QString& line) {
            if (line == paused)
                clicked.acquire();
        });
    TfrmPublish& wizard = run.wizard;
    edit(wizard, "edtPassword")->setText("play pass");
    next(wizard);
    ASSERT_EQ(wizard.page(), TWizardPage::CreateAndSign);
    edit(wizard, "edtPackageName")->setText("meadow");
    ASSERT_EQ(edit(wizard, "edtDestPath")->text(), dest);
    // The checks below expect the publish to have ended, cancelled, when this click returns.
    next(wizard);
    EXPECT_EQ(wizard.page(), TWizardPage::CreateAndSign)
        << fPrompter->asked().join('\n').toStdString();
    EXPECT_EQ(fPrompter->asked(), QStringList{LangText(Text::ReplacePackage, dest)});
    EXPECT_EQ(test::readFile(dest), "the earlier package");
    // Only the earlier package is in the output folder; the hidden files are listed too, so a
    // leftover partial file would show.
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"New game.apk"});
    // cleanPath drops any trailing separator, so path() gives the folder holding the work folder,
    // which must be gone too.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(QDir::cleanPath(run.publisher.workFolder())).path()));
    EXPECT_TRUE(button(wizard, "btnNext")->isEnabled());
    EXPECT_FALSE(child<QWidget>(wizard, "pnlProgress")->isVisible());
    EXPECT_TRUE(wizard.isVisible());
}

TEST_F(Wizard, WrongPasswordsAreRefusedAndOtherKeysAreChosenFromTheStore) {
    // A store whose key is not named like the store's file.
    TKeyTool tool;
    // The store is made as Team.key and then renamed, so its key keeps a name that no longer
    // matches the file.
    tool.SetKeyPath(path("Team.key"));
    tool.SetKeyPassword("store pass");
    tool.SetCreatorName("Tester");
    tool.CreateKey();
    ASSERT_TRUE(QFile::rename(path("Team.key"), path("Shared.key")));
    UserSettings().keyStorePath = path("Shared.key");
    // A wrong password stored in the settings; the first Next is expected to fail with it and
    // leave the setting as it was.
    UserSettings().keyStorePassword = "wrong pass";

    Run run(fPackage, fPool);
    TfrmPublish& wizard = run.wizard;
    next(wizard);
    EXPECT_EQ(wizard.page(), TWizardPage::SelectKeystore);
    EXPECT_EQ(fPrompter->asked(), QStringList{LangText(Text::WrongPassword)});
    // The refusal is shown with the Critical icon.
    EXPECT_EQ(fPrompter->messages.at(0).icon, QMessageBox::Critical);
    EXPECT_EQ(UserSettings().keyStorePassword, "wrong pass");

    edit(wizard, "edtPassword")->setText("store pass");
    next(wizard);
    // The store's key is not named like its file, so the wizard asks which key to use and offers
    // "team".
    ASSERT_EQ(wizard.page(), TWizardPage::SelectKey);
    EXPECT_EQ(child<QComboBox>(wizard, "cbbSelectKey")->currentText(), "team");
    EXPECT_EQ(information(wizard), "") << "nothing typed on the page yet";
    // Typing and then clearing makes the page show the missing key password; before any typing it
    // shows nothing.
    edit(wizard, "edtKeyPassword")->setText("x");
    edit(wizard, "edtKeyPassword")->clear();
    EXPECT_EQ(information(wizard), LangText(Text::NoKeyPassword));
    edit(wizard, "edtKeyPassword")->setText("not it");
    next(wizard);
    EXPECT_EQ(wizard.page(), TWizardPage::SelectKey);
    // The wrong key password adds a second message, and the page stays.
    EXPECT_EQ(fPrompter->messages.size(), 2);
    edit(wizard, "edtKeyPassword")->setText("store pass");
    next(wizard);
    EXPECT_EQ(wizard.page(), TWizardPage::CreateAndSign);
    // The right password goes into the keyring; the settings file keeps none.
    EXPECT_EQ(UserSettings().keyStorePassword, "");
    // One secret is now in the keyring.
    EXPECT_EQ(fKeyring.secrets.size(), 1u);

    // Back from CreateAndSign returns to SelectKeystore.
    button(wizard, "btnBack")->click();
    EXPECT_EQ(wizard.page(), TWizardPage::SelectKeystore);
    button(wizard, "btnCancel")->click();
    EXPECT_EQ(wizard.result(), QDialog::Rejected);

    Run again(fPackage, fPool);
    // The next wizard fills the password from the keyring and does not show the not-remembered
    // label.
    EXPECT_EQ(edit(again.wizard, "edtPassword")->text(), "store pass");
    EXPECT_FALSE(child<QLabel>(again.wizard, "lblNotRemembered")->isVisibleTo(&again.wizard));
}

// Where no keyring answers, the password is not remembered anywhere, and the page says so.
TEST_F(Wizard, WithoutAKeyringThePasswordIsNotRemembered) {
    // The in-memory keyring stops answering, as if no keyring were available.
    fKeyring.answers = false;
    TKeyTool tool;
    tool.SetKeyPath(path("keys/own.key"));
    tool.SetKeyPassword("own pass");
    tool.SetCreatorName("Owner");
    tool.CreateKey();
    UserSettings().keyStorePath = fPackage.keyStorePath = path("keys/own.key");
    // Two runs, so the second shows that nothing was kept from the first.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Run wizardRun(fPackage, fPool);
        TfrmPublish& wizard = wizardRun.wizard;
        EXPECT_TRUE(child<QLabel>(wizard, "lblNotRemembered")->isVisible());
        EXPECT_EQ(child<QLabel>(wizard, "lblNotRemembered")->text(),
                  LangText(Text::PasswordNotRemembered));
        EXPECT_EQ(edit(wizard, "edtPassword")->text(), "");
        EXPECT_EQ(information(wizard), "") << "nothing typed yet";
        // "own" is only part of the password: the information line stays empty, but Next remains
        // disabled until " pass" completes it.
        QTest::keyClicks(edit(wizard, "edtPassword"), "own");
        EXPECT_EQ(information(wizard), "");
        EXPECT_FALSE(button(wizard, "btnNext")->isEnabled());
        QTest::keyClicks(edit(wizard, "edtPassword"), " pass");
        next(wizard);
        ASSERT_EQ(wizard.page(), TWizardPage::CreateAndSign);
        EXPECT_EQ(UserSettings().keyStorePassword, "");
    }
}

// At start a password the settings file holds moves into the keyring, the element left empty;
// where no keyring takes it, the file keeps it.
TEST(StorePasswords, ThePasswordOfTheSettingsFileMovesIntoTheKeyring) {
    const struct {
        bool answers;
        const char* path;
        const char* password;
        bool moved;
    } cases[] = {
        {true, "/keys/a.key", "secret", true},
        {false, "/keys/a.key", "secret", false},
        {true, "/keys/a.key", "", false},
        {true, "", "secret", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answers << c.path << c.password);
        test::TMemoryKeyring keyring(c.answers);
        TUser user{QString()};
        user.keyStorePath = c.path;
        user.keyStorePassword = c.password;
        EXPECT_EQ(MoveStorePasswordToKeyring(user, keyring), c.moved);
        EXPECT_EQ(user.keyStorePassword, c.moved ? "" : c.password);
        const TKeyring::Reading remembered = RememberedStorePassword(user, keyring, c.path);
        // An empty path expects an empty secret, even when the settings file holds a password.
        EXPECT_EQ(remembered.secret, c.path[0] ? c.password : "");
        EXPECT_EQ(remembered.status == TKeyring::Status::Unavailable, !c.answers);
    }
}

TEST_F(Wizard, KeyToolFailuresAreShownAndAnUnusableRuntimeClosesTheWizard) {
    struct Case {
        const char* output; // what the Java runtime prints for the key tool
        QString message;
        QStringList links;
        bool closed;
    };
    const QString store = path("keys/default.key");
    // The first output makes the runtime unusable: the message names it, the install page opens,
    // and the wizard closes. The others are shown as key-tool failures, their output followed by
    // the newline that echo adds, and the wizard stays open.
    const std::vector<Case> cases = {
        {"Exception in thread \"main\" java.lang.UnsupportedClassVersionError: KeyTool",
         LangText(Text::JavaCannotRun),
         {LangText(Text::JavaInstallPage)},
         true},
        {"keytool error: java.io.IOException: disk full",
         LangText(Text::KeyToolFailed,
                  QStringLiteral("keytool error: java.io.IOException: disk full\n")),
         {},
         false},
        // A runtime that cannot load the tool fails without saying "Exception".
        {"Error: LinkageError occurred while loading main class KeyTool",
         LangText(Text::KeyToolFailed,
                  QStringLiteral("Error: LinkageError occurred while loading main class "
                                 "KeyTool\n")),
         {},
         false},
    };
    // The real runtime comes back however the test ends.
    struct TPrefixRestore {
        // Restored in the destructor, so the real runtime comes back even when an ASSERT leaves
        // the test early.
        QString saved = JavaCommandPrefix();
        ~TPrefixRestore() { JavaCommandPrefix() = saved; }
    } restore;
    const QString fakeJava = path("java");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        // The fake java is a shell script that prints the case's line and ignores its arguments.
        quarmel::test::writeFile(fakeJava, QByteArray("#!/bin/sh\necho '") + c.output + "'\n");
        QFile::setPermissions(fakeJava, QFile::ReadOwner | QFile::ExeOwner);
        // Every later key-tool run goes through the fake; the path is quoted in case it holds
        // blanks.
        JavaCommandPrefix() = QuoteArgument(fakeJava) + QStringLiteral(" -jar ");
        // https links are caught, so the install page is recorded rather than opened.
        TLinkCatcher links(QStringLiteral("https"));
        // Only this case's messages are compared below.
        fPrompter->messages.clear();

        Run run(fPackage, fPool);
        // The first Next leads to NewKey; the second tries to create the store through the fake
        // runtime.
        next(run.wizard);
        edit(run.wizard, "edtNewPassword")->setText("s3cret!");
        edit(run.wizard, "edtNewConfirm")->setText("s3cret!");
        next(run.wizard);
        EXPECT_EQ(fPrompter->asked().join(u'\n'), c.message);
        EXPECT_EQ(links.opened, c.links);
        EXPECT_EQ(run.wizard.isVisible(), !c.closed);
        EXPECT_EQ(run.wizard.page(), TWizardPage::NewKey);
        // A failed creation records no store path in the settings.
        EXPECT_TRUE(UserSettings().keyStorePath.isEmpty());
    }
}

// The pairs are checked before the key pages: a pair that lacks a picture is named and the
// wizard does not open; a pair without differences is named, and the user may go on or not.
TEST_F(Wizard, ThePairsAreCheckedBeforeTheKeyPages) {
    // The second pair has no right picture. It is numbered 2 in the message because it was the
    // second put into the pool.
    TDifferenceInfo second;
    second.caption = QStringLiteral("Pond");
    second.image1 = path("left.png");
    fPool.put(&second);
    {
        TfrmPublish wizard;
        TFindDifferencePublish publisher(fPool, GameLook(), fPackage);
        wizard.setPublisher(&publisher);
        // exec returns Rejected without the wizard ever showing.
        EXPECT_EQ(wizard.exec(), QDialog::Rejected);
        EXPECT_EQ(fPrompter->asked(), QStringList{LangText(Text::NoRightPicture, 2, "Pond")});
        EXPECT_FALSE(wizard.isVisible());
    }
    second.image2 = path("right.png");
    fPrompter->messages.clear();
    // A pair without differences is only a warning: the answer No declines to go on and the wizard
    // closes.
    fPrompter->messageAnswer = QMessageBox::No;
    TfrmPublish wizard;
    TFindDifferencePublish publisher(fPool, GameLook(), fPackage);
    wizard.setPublisher(&publisher);
    EXPECT_EQ(wizard.exec(), QDialog::Rejected);
    EXPECT_EQ(fPrompter->asked(), QStringList{LangText(Text::PairWarningsPublishAnyway,
                                                       LangText(Text::NoDifferences, 2, "Pond"))});

    fPrompter->messageAnswer = QMessageBox::Yes;
    bool opened = false;
    // The single shot runs once exec's event loop has started: it records whether the wizard is
    // shown on its first key page and then closes it, so exec returns.
    QTimer::singleShot(0, &wizard, [&] {
        opened = wizard.isVisible() && wizard.page() == TWizardPage::SelectKeystore;
        wizard.reject();
    });
    wizard.exec();
    EXPECT_TRUE(opened);
}

// Before the key pages, the pairs whose marks leave differences out are named, with the
// question whether to publish anyway: Cancel closes the wizard, Show me closes it with the
// first such pair's places to show, Publish anyway goes on to the key pages.
TEST_F(Wizard, UnmarkedDifferencesAreNamedAndCanBeShownInsteadOfPublished) {
    const Rect marked{20, 20, 50, 50}, leftOut{100, 80, 140, 120};
    const TDifferenceInfo harbour =
        test::SavedPair(folder(), "Harbour", {marked, leftOut}, {marked});
    fPool.put(&harbour);
    // The expected question: it names pair 2, "Harbour", with a count of 1.
    const QString question = LangText(
        Text::UnmarkedPublishAnyway, LangText(Text::UnmarkedPair, 2, QStringLiteral("Harbour"), 1));
    struct Case {
        QMessageBox::StandardButton answer;
        bool opens;
        bool shows;
    };
    // Cancel closes the wizard; Open, the Show-me answer, closes it with places to show; Yes opens
    // the key pages.
    for (const Case& c :
         {Case{QMessageBox::Cancel, false, false}, Case{QMessageBox::Open, false, true},
          Case{QMessageBox::Yes, true, false}}) {
        SCOPED_TRACE(c.answer);
        fPrompter->messages.clear();
        fPrompter->choiceCaptions.clear();
        // One queued answer for the choice box the wizard puts up before opening.
        fPrompter->buttons = {c.answer};
        TfrmPublish wizard;
        TFindDifferencePublish publisher(fPool, GameLook(), fPackage);
        wizard.setPublisher(&publisher);
        bool opened = false;
        QTimer::singleShot(0, &wizard, [&] {
            opened = wizard.isVisible() && wizard.page() == TWizardPage::SelectKeystore;
            wizard.reject();
        });
        EXPECT_EQ(wizard.exec(), QDialog::Rejected);
        EXPECT_EQ(fPrompter->asked(), QStringList{question});
        // The choice offers a button captioned with the show text.
        EXPECT_TRUE(fPrompter->choiceCaptions.contains(LangText(Text::ShowUnmarked)));
        EXPECT_EQ(opened, c.opens);
        ASSERT_EQ(wizard.placesToShow().has_value(), c.shows);
        if (c.shows) {
            // Row 1 is the pool's second entry, the pair the message numbers 2. The one place to
            // show covers the difference its marks leave out.
            EXPECT_EQ(wizard.placesToShow()->row, 1);
            ASSERT_EQ(wizard.placesToShow()->places.size(), 1u);
            EXPECT_TRUE(MarkCovers(leftOut, wizard.placesToShow()->places.front()));
        }
    }
}

TEST_F(Wizard, WithoutAdvertisingOnOfferNoAdvertisingIsEmbedded) {
    fPackage.applicationType = 1;
    TfrmPublish wizard;
    wizard.setProject(fPackage, GameLook());
    // With no ads on offer, the ads checkbox is hidden and left unchecked.
    wizard.setAdAds(false);
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    EXPECT_TRUE(child<QCheckBox>(wizard, "chkEmbedAd")->isHidden());
    EXPECT_FALSE(child<QCheckBox>(wizard, "chkEmbedAd")->isChecked());
}

namespace {

// Fields that satisfy every page.
TWizardFields validFields() {
    // The new store lies in a folder that does not exist, so no store file is found there. The
    // password has six digits, the validity is 25 years (24 is refused), and of the six owner
    // names only the first is filled.
    TWizardFields f;
    f.useExistingStore = false;
    f.selectedKey = "key";
    f.keyPassword = "secret";
    f.newLocation = QDir::temp().filePath("no such folder/new.key");
    f.newPassword = f.newConfirm = "808642";
    f.validity = "25";
    f.ownerNames = QStringList{"kitzo", "", "", "", "", ""};
    f.destPath = "/tmp/out/Game.apk";
    f.appName = "Game";
    f.packagePrefix = "com.kitzo.finddifference";
    f.packageName = "lives9";
    f.versionName = "1.0";
    f.embedAd = false;
    return f;
}

// A table row: the change made to valid fields, the information text expected on the page (none
// when it is valid), and whether Next is enabled.
struct RuleCase {
    const char* what;
    TWizardPage page;
    std::function<void(TWizardFields&)> change;
    std::optional<Text> entry; // none: the page is valid
    bool next;
};

} // namespace

// Each case changes a copy of validFields and checks WizardInformation and the Next state on one
// page. The two can disagree: a short store password on SelectKeystore gives no text but disables
// Next; no chosen key gives a text yet leaves Next enabled; the result page gives no text and no
// Next.
TEST(WizardRules, InformationLineAndNextFollowThePageRules) {
    using P = TWizardPage;
    // Builds a change that sets only the package name.
    const auto name = [](const char* text) {
        return [text](TWizardFields& f) { f.packageName = text; };
    };
    const std::vector<RuleCase> cases = {
        {"valid page", P::CreateAndSign, [](TWizardFields&) {}, std::nullopt, true},
        {"no destination", P::CreateAndSign, [](TWizardFields& f) { f.destPath.clear(); },
         Text::NoDestination, false},
        {"accented destination", P::CreateAndSign,
         [](TWizardFields& f) { f.destPath = QString::fromUtf8("/tmp/Été.apk"); },
         Text::DestinationNotPlain, false},
        {"destination with a bar", P::CreateAndSign,
         [](TWizardFields& f) { f.destPath = "/tmp/a|b.apk"; }, Text::DestinationNotPlain, false},
        {"no app name", P::CreateAndSign, [](TWizardFields& f) { f.appName.clear(); },
         Text::NoAppName, false},
        // The package rules themselves have their table in the core's tests.
        {"hyphen in name", P::CreateAndSign, name("my-game"), Text::NotAnAndroidPackage, false},
        {"no version name", P::CreateAndSign, [](TWizardFields& f) { f.versionName.clear(); },
         Text::NoVersionName, false},
        {"ads without publisher id", P::CreateAndSign, [](TWizardFields& f) { f.embedAd = true; },
         Text::NoPublisherId, false},
        {"ads with publisher id", P::CreateAndSign,
         [](TWizardFields& f) {
             f.embedAd = true;
             f.admobPublishId = "pub-1";
         },
         std::nullopt, true},
        {"publisher id with a blank and a quote", P::CreateAndSign,
         [](TWizardFields& f) {
             f.embedAd = true;
             f.admobPublishId = "pub-1 \"x";
         },
         Text::BadPublisherId, false},
        {"an app id of the ad network", P::CreateAndSign,
         [](TWizardFields& f) {
             f.embedAd = true;
             // An id of another shape that the rules accept.
             f.admobPublishId = "ca-app-pub-3940256099942544~3347511713";
         },
         std::nullopt, true},
        {"existing store, nothing chosen", P::SelectKeystore,
         [](TWizardFields& f) { f.useExistingStore = true; }, Text::NoStoreChosen, false},
        {"existing store, no file", P::SelectKeystore,
         [](TWizardFields& f) {
             f.useExistingStore = true;
             f.location = "/no/such.key";
         },
         Text::NoStoreThere, false},
        {"existing store, short password", P::SelectKeystore,
         [](TWizardFields& f) {
             f.useExistingStore = true;
             // An existing file from the program's Tools folder is given as the store location.
             f.location = QString::fromUtf8(QUARMEL_TEST_PROGRAM_DIR "Tools/KeyTool.jar");
             f.password = "abc";
         },
         std::nullopt, false},
        {"new store chosen", P::SelectKeystore, [](TWizardFields&) {}, std::nullopt, true},
        {"no key password", P::SelectKey, [](TWizardFields& f) { f.keyPassword.clear(); },
         Text::NoKeyPassword, false},
        {"no key chosen", P::SelectKey, [](TWizardFields& f) { f.selectedKey.clear(); },
         Text::NoKeyChosen, true},
        {"new store over a file", P::NewKey,
         [](TWizardFields& f) {
             // An existing file as the new store's location, which the page refuses.
             f.newLocation = QString::fromUtf8(QUARMEL_TEST_PROGRAM_DIR "Tools/KeyTool.jar");
         },
         Text::NewStoreExists, false},
        {"short password", P::NewKey,
         [](TWizardFields& f) { f.newPassword = f.newConfirm = "abc"; }, Text::ShortPassword,
         false},
        {"confirmation differs", P::NewKey, [](TWizardFields& f) { f.newConfirm = "808643"; },
         Text::PasswordsDiffer, false},
        {"no validity", P::NewKey, [](TWizardFields& f) { f.validity.clear(); }, Text::NoValidity,
         false},
        {"24 years", P::NewKey, [](TWizardFields& f) { f.validity = "24"; }, Text::ShortValidity,
         false},
        {"no owner", P::NewKey, [](TWizardFields& f) { f.ownerNames[0].clear(); },
         Text::NoOwnerName, false},
        {"result page", P::SignResult, [](TWizardFields&) {}, std::nullopt, false},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        TWizardFields fields = validFields();
        c.change(fields);
        EXPECT_EQ(WizardInformation(c.page, fields), c.entry);
        EXPECT_EQ(WizardButtons(c.page, fields).next, c.next);
    }
}

#include "WizardTest.moc"
