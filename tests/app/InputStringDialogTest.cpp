/*
 * Checks the dialog that asks for one line of text and the functions that show it. Each test
 * builds its own dialog or calls InputString or BrowseForFolder, and reads what it shows or
 * returns. The title, tab, label and hint all come from the caption passed in, and the hint
 * changes when the name is taken. OK is enabled only while the text matches the initial value or
 * differs from it by an edit. How the dialog is closed decides whether the typed text or an empty
 * string comes back. Scripted dialog actions and a scripted prompter stand in for the user.
 */
#include "dialogs/InputStringDialog.h"

#include "DialogDriver.h"
#include "ScriptedPrompter.h"
#include "dialogs/FolderBrowser.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using quarmel::test::TPrompterScope;

using quarmel::TfrmInputString;
using quarmel::TStringType;

namespace {

// Each case sets the caption and the taken flag, then reads every text built from them. In the
// third case "Ärger Name" becomes "Enter Ärger name": the first letter keeps its case and the
// later "Name" is lowered.
TEST(InputStringDialog, BuildsItsTextsFromTheThingAskedFor) {
    const struct {
        QString showcaption;
        bool exists;
        QString caption, label, hint;
    } cases[] = {
        {"Pair name", false, "Enter pair name", "Pair name:", "Please enter the pair name."},
        {"Pair name", true, "Enter pair name",
         "Pair name:", "This pair name is taken: please enter another."},
        {QString::fromUtf8("Ärger Name"), false, QString::fromUtf8("Enter Ärger name"),
         QString::fromUtf8("Ärger Name:"), QString::fromUtf8("Please enter the Ärger name.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint.toStdString());
        TfrmInputString dialog;
        dialog.setShowcaption(c.showcaption);
        dialog.setExists(c.exists);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), c.caption);
        EXPECT_EQ(Child<QTabWidget>(dialog, "pgcInput").tabText(0), c.caption);
        // One page shows no tab: the title names it.
        EXPECT_FALSE(Child<QTabWidget>(dialog, "pgcInput").tabBar()->isVisible());
        EXPECT_EQ(Child<QLabel>(dialog, "lblValue").text(), c.label);
        EXPECT_EQ(Child<QLabel>(dialog, "lblHint").text(), c.hint);
        // The dialog opens at a fixed size, whatever the caption.
        EXPECT_EQ(dialog.size(), QSize(401, 143));
    }
}

TEST(InputStringDialog, EditBoxKeepsClearOfALongLabel) {
    TfrmInputString dialog;
    dialog.setShowcaption("A rather long name of the thing asked for");
    dialog.show();
    const QLabel& label = Child<QLabel>(dialog, "lblValue");
    const QLineEdit& edit = Child<QLineEdit>(dialog, "edtValue");
    // The edit box must start right of the label's right edge and still keep a width of 274, so a
    // long caption cannot overlap it.
    EXPECT_GT(edit.x(), label.geometry().right());
    EXPECT_EQ(edit.width(), 274);
}

// Runs twice, with an empty and a non-empty initial value. For the empty one, Backspace brings the
// text back to empty, and OK goes disabled again.
TEST(InputStringDialog, OkFollowsChangesFromTheInitialValue) {
    for (const QString& initial : {QString(), QStringLiteral("abc")}) {
        SCOPED_TRACE(initial.toStdString());
        TfrmInputString dialog;
        dialog.setShowcaption("Name of pair");
        dialog.setValue(initial);
        dialog.show();
        QLineEdit& edit = Child<QLineEdit>(dialog, "edtValue");
        const QPushButton& ok = Child<QPushButton>(dialog, "btnOK");
        EXPECT_EQ(edit.text(), initial);
        EXPECT_TRUE(ok.isEnabled()) << "opens enabled";
        QTest::keyClick(&edit, Qt::Key_End);
        QTest::keyClick(&edit, 'x');
        EXPECT_TRUE(ok.isEnabled());
        EXPECT_EQ(dialog.value(), initial + "x");
        QTest::keyClick(&edit, Qt::Key_Backspace);
        EXPECT_EQ(ok.isEnabled(), false) << "back to the initial value";
        EXPECT_EQ(dialog.value(), initial);
    }
}

TEST(InputString, ReturnsTheConfirmedTextOrEmpty) {
    using Action = std::function<void(TfrmInputString&)>;
    // Builds an action that clicks the named button of the shown dialog.
    const auto click = [](const char* button) {
        return [button](TfrmInputString& dialog) {
            QTest::mouseClick(&Child<QPushButton>(dialog, button), Qt::LeftButton);
        };
    };
    // Builds an action that types at the end of the text and confirms with Return rather than a
    // click.
    const auto typeThenOk = [](const char* keys) {
        return [keys](TfrmInputString& dialog) {
            QLineEdit& edit = Child<QLineEdit>(dialog, "edtValue");
            QTest::keyClick(&edit, Qt::Key_End);
            QTest::keyClicks(&edit, keys);
            QTest::keyClick(&dialog, Qt::Key_Return);
        };
    };
    const struct {
        const char* what;
        QString initial;
        TStringType type;
        Action action;
        QString expected;
    } cases[] = {
        {"OK untouched", "Pair A", TStringType::stString, click("btnOK"), "Pair A"},
        {"typed, Enter", "Pair A", TStringType::stString, typeThenOk("B"), "Pair AB"},
        {"Cancel", "Pair A", TStringType::stString, click("btnCancel"), ""},
        {"Escape", "Pair A", TStringType::stString,
         [](TfrmInputString& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }, ""},
        {"close box", "Pair A", TStringType::stString,
         [](TfrmInputString& dialog) { dialog.close(); }, ""},
        {"empty, OK", "", TStringType::stString, click("btnOK"), ""},
        {"file name filter", "", TStringType::stFile, typeThenOk("a/b"), "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh prompter for each case, so a message from one case, such as the file name filter
        // refusing the slash in "a/b", cannot carry over to the next.
        TPrompterScope prompter;
        // The action runs on the dialog once InputString shows it modally, so the call below
        // returns when the action closes the dialog.
        WhenModalShown<TfrmInputString>(c.action);
        EXPECT_EQ(quarmel::InputString("Name of pair", c.initial, c.type), c.expected);
    }
}

TEST(InputString, SaysWhenTheNameIsTaken) {
    QString hint;
    WhenModalShown<TfrmInputString>([&hint](TfrmInputString& dialog) {
        hint = Child<QLabel>(dialog, "lblHint").text();
        dialog.reject();
    });
    // The final true marks the name as taken. The dialog is rejected, so only the hint read while
    // it was open matters.
    quarmel::InputString("Pair name", "A", TStringType::stString, true);
    EXPECT_EQ(hint, "This pair name is taken: please enter another.");
}

TEST(BrowseForFolder, OpensOnTheFolderTheLastCallReturned) {
    TPrompterScope prompter;
    prompter->folderAnswers = {"", "/srv/first", "", "/srv/third"};
    EXPECT_EQ(quarmel::BrowseForFolder("one"), ""); // cancelled: forgets earlier calls
    EXPECT_EQ(quarmel::BrowseForFolder("two"), "/srv/first");
    EXPECT_EQ(quarmel::BrowseForFolder("three"), "");
    EXPECT_EQ(quarmel::BrowseForFolder("four"), "/srv/third");
    EXPECT_EQ(prompter->folderCaptions, (QStringList{"one", "two", "three", "four"}));
    // The first start is skipped because it depends on calls made before this test. Each later
    // start is what the previous call returned, and it is empty after a cancelled one.
    EXPECT_EQ(prompter->folderStarts.mid(1), (QStringList{"", "/srv/first", ""}));
}

} // namespace
