#include "dialogs/InputStringDialog.h"

#include "ScriptedPrompter.h"
#include "dialogs/FolderBrowser.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using quarmel::TfrmInputString;
using quarmel::TStringType;

namespace {

template <typename Widget> Widget& child(const QWidget& parent, const char* name) {
    auto* found = parent.findChild<Widget*>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no child ") + name);
    return *found;
}

// Runs action on the name input dialog once InputString has shown it.
void whenShown(std::function<void(TfrmInputString&)> action) {
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<TfrmInputString*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "the name input dialog is not shown";
            return;
        }
        action(*dialog);
    });
}

TEST(InputStringDialog, BuildsItsTextsFromTheThingAskedFor) {
    const struct {
        QString showcaption;
        bool exists;
        QString caption, label, hint;
    } cases[] = {
        {"Name of pair", false, "Input name of pair",
         "Name of pair:", "Please input the name of pair"},
        {"Name of pair", true, "Input name of pair",
         "Name of pair:", "Name of pair exists,please input another name of pair"},
        {QString::fromUtf8("Ärger Name"), false, QString::fromUtf8("Input Ärger name"),
         QString::fromUtf8("Ärger Name:"), QString::fromUtf8("Please input the Ärger name")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint.toStdString());
        TfrmInputString dialog;
        dialog.setShowcaption(c.showcaption);
        dialog.setExists(c.exists);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), c.caption);
        EXPECT_EQ(child<QTabWidget>(dialog, "pgcInput").tabText(0), c.caption);
        EXPECT_EQ(child<QLabel>(dialog, "lblValue").text(), c.label);
        EXPECT_EQ(child<QLabel>(dialog, "lblHint").text(), c.hint);
        EXPECT_EQ(dialog.size(), QSize(401, 143));
    }
}

TEST(InputStringDialog, EditBoxKeepsClearOfALongLabel) {
    TfrmInputString dialog;
    dialog.setShowcaption("A rather long name of the thing asked for");
    dialog.show();
    const QLabel& label = child<QLabel>(dialog, "lblValue");
    const QLineEdit& edit = child<QLineEdit>(dialog, "edtValue");
    EXPECT_GT(edit.x(), label.geometry().right());
    EXPECT_EQ(edit.width(), 274);
}

TEST(InputStringDialog, OkFollowsChangesFromTheInitialValue) {
    for (const QString& initial : {QString(), QStringLiteral("abc")}) {
        SCOPED_TRACE(initial.toStdString());
        TfrmInputString dialog;
        dialog.setShowcaption("Name of pair");
        dialog.setValue(initial);
        dialog.show();
        QLineEdit& edit = child<QLineEdit>(dialog, "edtValue");
        const QPushButton& ok = child<QPushButton>(dialog, "btnOK");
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
    const auto click = [](const char* button) {
        return [button](TfrmInputString& dialog) {
            QTest::mouseClick(&child<QPushButton>(dialog, button), Qt::LeftButton);
        };
    };
    const auto typeThenOk = [](const char* keys) {
        return [keys](TfrmInputString& dialog) {
            QLineEdit& edit = child<QLineEdit>(dialog, "edtValue");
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
        TPrompterScope prompter;
        whenShown(c.action);
        EXPECT_EQ(quarmel::InputString("Name of pair", c.initial, c.type), c.expected);
    }
}

TEST(InputString, SaysWhenTheNameIsTaken) {
    QString hint;
    whenShown([&hint](TfrmInputString& dialog) {
        hint = child<QLabel>(dialog, "lblHint").text();
        dialog.reject();
    });
    quarmel::InputString("Name of pair", "A", TStringType::stString, true);
    EXPECT_EQ(hint, "Name of pair exists,please input another name of pair");
}

TEST(BrowseForFolder, OpensOnTheFolderTheLastCallReturned) {
    TPrompterScope prompter;
    prompter->folderAnswers = {"", "/srv/first", "", "/srv/third"};
    EXPECT_EQ(quarmel::BrowseForFolder("one"), ""); // cancelled: forgets earlier calls
    EXPECT_EQ(quarmel::BrowseForFolder("two"), "/srv/first");
    EXPECT_EQ(quarmel::BrowseForFolder("three"), "");
    EXPECT_EQ(quarmel::BrowseForFolder("four"), "/srv/third");
    EXPECT_EQ(prompter->folderCaptions, (QStringList{"one", "two", "three", "four"}));
    EXPECT_EQ(prompter->folderStarts.mid(1), (QStringList{"", "/srv/first", ""}));
}

} // namespace
