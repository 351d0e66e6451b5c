/*
 * Drives the Android SDK folder dialog through its widgets, as a user would, and checks three
 * things: the picture that marks the path as valid or not, the text of the path field, and the SDK
 * folder stored in the user settings. Each test writes the stored folder, builds a fresh dialog,
 * types or clicks, and compares. The fixture reads the stored folder when it is built and writes
 * it back in TearDown, so tests may overwrite it freely. A scripted prompter installed for the
 * fixture's life answers the browse button's folder dialog. Fake SDK trees are made in a temporary
 * folder that goes with the fixture.
 */
#include "dialogs/SetAndroidSdkDialog.h"

#include "DialogDriver.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "dialogs/DialogLook.h"
#include "settings/User.h"
#include "util/AppUtils.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using quarmel::test::TPrompterScope;

using quarmel::TfrmSetAndroidSDK;
using quarmel::UserSettings;

namespace {

// The three states the mark label can show; None covers a label image that equals neither state
// picture, for instance one with no pixmap.
enum class Mark { Valid, NotValid, None };

// QImage equality compares the pixel contents, so the label counts as Valid or NotValid only if it
// holds exactly the picture PathStatePicture gives for that state.
Mark shownMark(const TfrmSetAndroidSDK& dialog) {
    const QImage shown = Child<QLabel>(dialog, "imgPathOK").pixmap().toImage();
    if (shown == quarmel::PathStatePicture(true).toImage())
        return Mark::Valid;
    if (shown == quarmel::PathStatePicture(false).toImage())
        return Mark::NotValid;
    return Mark::None;
}

QLineEdit& pathField(const TfrmSetAndroidSDK& dialog) {
    return Child<QLineEdit>(dialog, "edtAsPath");
}

// Replaces the whole text with real key events rather than setText, so the dialog sees the change
// as typing. With empty text, select-all and Delete clear the field and nothing is typed, which is
// how the "empty field" cases get there.
void typeInto(QLineEdit& field, const QString& text) {
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
}

class SetAndroidSdkDialog : public ::testing::Test {
protected:
    // Puts back the SDK folder that was stored before the fixture was built, whatever the test
    // left there.
    void TearDown() override { UserSettings().androidSdk = savedSdk_; }

    // A folder in the temporary one; entries ending in "/" are folders, the others files.
    QString makeFolder(const QString& name, const QStringList& entries) {
        // mkpath creates missing parents and succeeds if the folder is already there, so calling
        // sdk() several times gives the same "sdk" folder each time.
        const QString folder = temp_.filePath(name);
        QDir().mkpath(folder);
        for (const QString& entry : entries) {
            const QString path = folder + u'/' + entry;
            // "tools/zipalign/" becomes a folder named zipalign, which the tests expect to be
            // marked NotValid.
            if (entry.endsWith(u'/')) {
                QDir().mkpath(path);
            } else {
                // QFile does not create folders, so the parent of a file entry is made before
                // opening it.
                QDir().mkpath(QFileInfo(path).path());
                QFile file(path);
                // The file is left empty; only its existence is checked.
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
        return folder;
    }

    // A tree holding tools/zipalign, the layout the cases call the older SDK.
    QString sdk() { return makeFolder("sdk", {"tools/zipalign"}); }

    // Its folderAnswers queue answers the browse button; once the queue is empty the answer is an
    // empty string, which the dialog treats as a cancel.
    TPrompterScope prompter_;
    QTemporaryDir temp_;

private:
    // Read in the constructor, before any test body changes the setting.
    QString savedSdk_ = UserSettings().androidSdk;
};

TEST_F(SetAndroidSdkDialog, MarksWhetherTheFolderHoldsZipAlign) {
    const struct {
        const char* what;
        QString folder;
        Mark mark;
    } cases[] = {
        {"older SDK, with separator", sdk() + "/", Mark::Valid},
        {"older SDK, without separator", sdk(), Mark::Valid},
        {"newer SDK", makeFolder("newer", {"build-tools/34.0.0/zipalign"}), Mark::Valid},
        {"no zipalign", makeFolder("bare", {"tools/", "build-tools/34.0.0/"}), Mark::NotValid},
        {"zipalign is a folder", makeFolder("odd", {"tools/zipalign/"}), Mark::NotValid},
        {"missing folder", temp_.filePath("missing"), Mark::NotValid},
        {"empty field", "", Mark::NotValid},
    };
    // A valid stored folder, so the dialog opens with a different mark from the first NotValid
    // case.
    UserSettings().androidSdk = sdk() + "/";
    TfrmSetAndroidSDK dialog;
    dialog.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        typeInto(pathField(dialog), "x"); // from a state that differs
        typeInto(pathField(dialog), c.folder);
        EXPECT_EQ(shownMark(dialog), c.mark);
    }
}

TEST_F(SetAndroidSdkDialog, OpensWithTheStoredFolderUnchanged) {
    const struct {
        QString stored;
        Mark mark;
    } cases[] = {
        {sdk() + "/", Mark::Valid},
        {temp_.filePath("missing"), Mark::NotValid},
        {"", Mark::NotValid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        UserSettings().androidSdk = c.stored;
        // A fresh dialog per case, so the field and the mark come from the setting just written.
        TfrmSetAndroidSDK dialog;
        dialog.show();
        EXPECT_EQ(pathField(dialog).text(), c.stored);
        EXPECT_EQ(shownMark(dialog), c.mark);
    }
}

// OK and Enter store the field's text with a "/" added when it is not empty ("/nowhere" becomes
// "/nowhere/"), or an empty string when it is empty. Cancel and the close box leave the stored
// folder as it was.
TEST_F(SetAndroidSdkDialog, StoresTheFolderOnOkOnly) {
    using Close = std::function<void(TfrmSetAndroidSDK&)>;
    // Builds a Close action that clicks the button with the given object name.
    const auto click = [](const char* button) {
        return [button](TfrmSetAndroidSDK& dialog) {
            QTest::mouseClick(&Child<QPushButton>(dialog, button), Qt::LeftButton);
        };
    };
    const Close pressEnter = [](TfrmSetAndroidSDK& dialog) {
        QTest::keyClick(&pathField(dialog), Qt::Key_Return);
    };
    const Close closeBox = [](TfrmSetAndroidSDK& dialog) { dialog.close(); };
    const struct {
        const char* what;
        QString stored;
        QString typed; // "-": the field is left alone
        Close close;
        QString expected;
    } cases[] = {
        {"OK adds the separator", "", sdk(), click("btnOK"), sdk() + "/"},
        {"Enter is OK", "", sdk(), pressEnter, sdk() + "/"},
        {"OK stores a folder that is not valid", "", "/nowhere", click("btnOK"), "/nowhere/"},
        {"OK stores an empty field", "/old/", "", click("btnOK"), ""},
        {"OK untouched", "/old/", "-", click("btnOK"), "/old/"},
        {"Cancel", "/old/", "/new", click("btnCancel"), "/old/"},
        {"close box", "/old/", "/new", closeBox, "/old/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UserSettings().androidSdk = c.stored;
        TfrmSetAndroidSDK dialog;
        dialog.show();
        // "-" keeps the text loaded from the settings, so "OK untouched" shows that "/old/" is
        // stored again without a second separator.
        if (c.typed != "-")
            typeInto(pathField(dialog), c.typed);
        c.close(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(UserSettings().androidSdk, c.expected);
    }
}

TEST_F(SetAndroidSdkDialog, BrowsedFolderGoesIntoTheFieldWithItsSeparator) {
    UserSettings().androidSdk.clear();
    TfrmSetAndroidSDK dialog;
    dialog.show();
    QPushButton& browse = Child<QPushButton>(dialog, "btnBroswer");

    // One answer is queued: the first click gets sdk(), and the second finds the queue empty and
    // gets an empty string, i.e. a cancel.
    prompter_->folderAnswers = {sdk()};
    QTest::mouseClick(&browse, Qt::LeftButton);
    EXPECT_EQ(pathField(dialog).text(), sdk() + "/");
    EXPECT_EQ(shownMark(dialog), Mark::Valid);
    EXPECT_EQ(prompter_->folderCaptions, QStringList{"select android sdk path"});

    QTest::mouseClick(&browse, Qt::LeftButton); // cancelled
    EXPECT_EQ(pathField(dialog).text(), sdk() + "/");
    // Browsing only fills the field; the setting changes on OK alone.
    EXPECT_EQ(UserSettings().androidSdk, "") << "nothing stored before OK";
}

// The language file is written in UTF-16 with CRLF lines, in a Language folder under a temporary
// folder that ProgramFolderScope makes the program folder for the dialog. Each line sets a
// component's Caption by its object name.
TEST_F(SetAndroidSdkDialog, TakesItsTextsFromItsLanguageFile) {
    QDir().mkpath(temp_.filePath("Language"));
    QFile file(temp_.filePath("Language/uFrmSetAndroidSDK.lng"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString lines = "frmSetAndroidSDK.Caption=Dossier du SDK\r\n"
                          "tsSetAS.Caption=Choisir le dossier\r\n"
                          "lblAsPath.Caption=Dossier :\r\n"
                          "btnCancel.Caption=Annuler\r\n";
    file.write("\xFF\xFE");
    // Writes the raw 16-bit code units: lines.size() characters times two bytes each.
    file.write(reinterpret_cast<const char*>(lines.utf16()), lines.size() * 2);
    file.close();
    const quarmel::test::ProgramFolderScope programFolder(temp_.path() + "/");
    UserSettings().androidSdk = "/old/";

    TfrmSetAndroidSDK dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Dossier du SDK");
    EXPECT_EQ(Child<QTabWidget>(dialog, "pgcSetAS").tabText(0), "Choisir le dossier");
    EXPECT_EQ(Child<QLabel>(dialog, "lblAsPath").text(), "Dossier :");
    EXPECT_EQ(Child<QPushButton>(dialog, "btnCancel").text(), "Annuler");
    // Translated captions leave the stored path in the field untouched.
    EXPECT_EQ(pathField(dialog).text(), "/old/");
}

} // namespace
