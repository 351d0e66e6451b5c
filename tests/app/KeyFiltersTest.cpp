/*
 * Checks the key filters installed on line edits: integer, unsigned, float, file name and
 * directory. Each case makes a fresh edit with the filter installed, then types, pastes or sets
 * text and compares the result. The messages the scripted prompter records show what the user was
 * told. Numeric filters refuse without a message, while the two name filters show one critical
 * message per refused change. Pasted text is judged as a whole, and text set by the program is
 * left alone.
 */
#include "dialogs/KeyFilters.h"

#include "ScriptedPrompter.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using quarmel::test::TPrompterScope;

namespace {

using Installer = void (*)(QLineEdit&);

// The exact texts the name filters must show. The directory message leaves out the slash and
// backslash, which a directory path may hold.
const QString FileNameMessage = QStringLiteral(
    "A file name cannot contain any of the following characters \\,/,:,*,?,\",<,>,|!");
const QString DirectoryMessage =
    QStringLiteral("A Directory cannot contain any of the following characters :,*,?,\",<,>,|!");

// Where an edit box stands before a change: its text and where typing goes.
enum class Caret { AtEnd, AtStart, AllSelected };

// An edit box guarded by install, holding text, with the caret placed.
std::unique_ptr<QLineEdit> makeEdit(Installer install, const QString& text, Caret caret) {
    // The filter is installed before the text is set, so every case also shows that setText itself
    // passes unfiltered.
    auto edit = std::make_unique<QLineEdit>();
    install(*edit);
    edit->setText(text);
    // QLineEdit::setText leaves the caret at the end, so AtEnd needs no step.
    if (caret == Caret::AtStart)
        edit->setCursorPosition(0);
    else if (caret == Caret::AllSelected)
        edit->selectAll();
    return edit;
}

// The error messages shown so far, once queued ones had their turn.
QStringList shownErrors(TPrompterScope& prompter) {
    // Without this step, a message posted to the event loop would not yet be in the list.
    QCoreApplication::processEvents();
    QStringList texts;
    for (const auto& message : prompter->messages) {
        // Every message a filter shows must be critical; any other icon fails the case.
        EXPECT_EQ(message.icon, QMessageBox::Critical);
        texts.append(message.text);
    }
    return texts;
}

struct TypedCase {
    const char* what;
    Installer install;
    QString text;
    Caret caret;
    char key;
    QString expected; // no message either way
};

// One key per case, and never a message. For example, the integer filter refuses '0' typed into ""
// or before "5", but takes it after "5" ("50") or over a selected "5" ("0"). The file name filter
// takes a leading 0.
TEST(KeyFilters, JudgeTypedCharacters) {
    const TypedCase cases[] = {
        {"integer: no 0 into an empty box", quarmel::FilterIntegerKey, "", Caret::AtEnd, '0', ""},
        {"integer: 5 into an empty box", quarmel::FilterIntegerKey, "", Caret::AtEnd, '5', "5"},
        {"integer: 0 after a 5", quarmel::FilterIntegerKey, "5", Caret::AtEnd, '0', "50"},
        {"integer: no 0 before a 5", quarmel::FilterIntegerKey, "5", Caret::AtStart, '0', "5"},
        {"integer: no 0 before a 0", quarmel::FilterIntegerKey, "0", Caret::AtStart, '0', "0"},
        {"integer: 0 over a selection", quarmel::FilterIntegerKey, "5", Caret::AllSelected, '0',
         "0"},
        {"integer: minus", quarmel::FilterIntegerKey, "", Caret::AtEnd, '-', "-"},
        {"integer: point", quarmel::FilterIntegerKey, "1", Caret::AtEnd, '.', "1."},
        {"integer: no comma", quarmel::FilterIntegerKey, "1", Caret::AtEnd, ',', "1"},
        {"integer: no letter", quarmel::FilterIntegerKey, "1", Caret::AtEnd, 'a', "1"},
        {"unsigned: no minus", quarmel::FilterUnsignedKey, "", Caret::AtEnd, '-', ""},
        {"unsigned: point", quarmel::FilterUnsignedKey, "2", Caret::AtEnd, '.', "2."},
        {"unsigned: no 0 at the start", quarmel::FilterUnsignedKey, "", Caret::AtEnd, '0', ""},
        {"unsigned: 0 after a 2", quarmel::FilterUnsignedKey, "2", Caret::AtEnd, '0', "20"},
        {"float: comma", quarmel::FilterFloatKey, "1", Caret::AtEnd, ',', "1,"},
        {"float: minus", quarmel::FilterFloatKey, "", Caret::AtEnd, '-', "-"},
        {"float: no e", quarmel::FilterFloatKey, "1", Caret::AtEnd, 'e', "1"},
        {"float: no 0 at the start", quarmel::FilterFloatKey, "", Caret::AtEnd, '0', ""},
        {"file name: letter", quarmel::FilterFileNameKey, "a", Caret::AtEnd, 'b', "ab"},
        {"file name: point", quarmel::FilterFileNameKey, "a", Caret::AtEnd, '.', "a."},
        {"file name: 0 at the start", quarmel::FilterFileNameKey, "", Caret::AtEnd, '0', "0"},
        {"directory: backslash", quarmel::FilterDirectoryKey, "a", Caret::AtEnd, '\\', "a\\"},
        {"directory: slash", quarmel::FilterDirectoryKey, "a", Caret::AtEnd, '/', "a/"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.what);
        TPrompterScope prompter;
        const auto edit = makeEdit(c.install, c.text, c.caret);
        QTest::keyClick(edit.get(), c.key);
        EXPECT_EQ(edit->text(), c.expected);
        EXPECT_TRUE(shownErrors(prompter).isEmpty());
    }
}

// Each refused character is typed alone into "ab". The text must stay "ab", and exactly one
// message must appear.
TEST(KeyFilters, NameFiltersRefuseEachCharacterWithTheirMessage) {
    const struct {
        Installer install;
        QString refused;
        QString message;
    } filters[] = {
        {quarmel::FilterFileNameKey, "\\/:*?\"<>|", FileNameMessage},
        {quarmel::FilterDirectoryKey, ":*?\"<>|", DirectoryMessage},
    };
    for (const auto& filter : filters) {
        for (const QChar c : filter.refused) {
            SCOPED_TRACE(QString(c).toStdString());
            TPrompterScope prompter;
            const auto edit = makeEdit(filter.install, QStringLiteral("ab"), Caret::AtEnd);
            QTest::keyClick(edit.get(), c.toLatin1());
            EXPECT_EQ(edit->text(), "ab");
            EXPECT_EQ(shownErrors(prompter), QStringList{filter.message});
        }
    }
}

struct PasteCase {
    const char* what;
    Installer install;
    QString text;
    Caret caret;
    QString pasted;
    QString expected;
    QString message; // empty: none
};

// A paste is kept or refused whole: "c/d" leaves "ab" unchanged. "x:y|z?" holds three refused
// characters but still gives only one message. Numeric refusals stay silent, as with "05" into an
// empty integer box, while the same "05" over a selected "7" is taken.
TEST(KeyFilters, JudgePastedTextAsIfTyped) {
    const PasteCase cases[] = {
        {"file name: plain", quarmel::FilterFileNameKey, "ab", Caret::AtEnd, "cd", "abcd", ""},
        {"file name: a slash inside", quarmel::FilterFileNameKey, "ab", Caret::AtEnd, "c/d", "ab",
         FileNameMessage},
        {"file name: three refused, one message", quarmel::FilterFileNameKey, "ab", Caret::AtEnd,
         "x:y|z?", "ab", FileNameMessage},
        {"file name: over a selection", quarmel::FilterFileNameKey, "ab", Caret::AllSelected, "a<b",
         "ab", FileNameMessage},
        {"directory: a path", quarmel::FilterDirectoryKey, "", Caret::AtEnd, "/tmp/x\\y",
         "/tmp/x\\y", ""},
        {"directory: an asterisk", quarmel::FilterDirectoryKey, "/tmp/", Caret::AtEnd, "*.apk",
         "/tmp/", DirectoryMessage},
        {"integer: digits", quarmel::FilterIntegerKey, "", Caret::AtEnd, "50", "50", ""},
        {"integer: a leading 0", quarmel::FilterIntegerKey, "", Caret::AtEnd, "05", "", ""},
        {"integer: 0 over a selection", quarmel::FilterIntegerKey, "7", Caret::AllSelected, "05",
         "05", ""},
        {"integer: a letter inside", quarmel::FilterIntegerKey, "1", Caret::AtEnd, "2a3", "1", ""},
        {"float: sign and comma", quarmel::FilterFloatKey, "", Caret::AtEnd, "-1,5", "-1,5", ""},
        {"unsigned: a sign", quarmel::FilterUnsignedKey, "", Caret::AtEnd, "-1", "", ""},
    };
    for (const PasteCase& c : cases) {
        // Pasted with the keyboard and from the context menu.
        for (const bool shortcut : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (shortcut ? " (keys)" : " (menu)"));
            TPrompterScope prompter;
            const auto edit = makeEdit(c.install, c.text, c.caret);
            // The paste goes through the application's clipboard, so each run sets it first.
            QGuiApplication::clipboard()->setText(c.pasted);
            // Both the shortcut and a direct paste() must reach the same check.
            if (shortcut)
                QTest::keySequence(edit.get(), QKeySequence::Paste);
            else
                edit->paste();
            EXPECT_EQ(edit->text(), c.expected);
            EXPECT_EQ(shownErrors(prompter),
                      c.message.isEmpty() ? QStringList() : QStringList{c.message});
        }
    }
}

// The program's text may hold a character that typing would refuse, here ':'. The filter keeps it
// without a message, refuses a typed ':', and lets other keys and Backspace work as usual.
TEST(KeyFilters, KeepTheProgramsTextAndStillGuardTheUsersChanges) {
    TPrompterScope prompter;
    const auto edit = makeEdit(quarmel::FilterDirectoryKey, "/media/c:/games", Caret::AtEnd);
    EXPECT_EQ(edit->text(), "/media/c:/games");
    EXPECT_TRUE(shownErrors(prompter).isEmpty());

    QTest::keyClick(edit.get(), ':');
    EXPECT_EQ(edit->text(), "/media/c:/games");
    EXPECT_EQ(shownErrors(prompter), QStringList{DirectoryMessage});

    QTest::keyClick(edit.get(), '2');
    EXPECT_EQ(edit->text(), "/media/c:/games2");
    QTest::keyClick(edit.get(), Qt::Key_Backspace);
    QTest::keyClick(edit.get(), Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "/media/c:/game");
    // Still just the one message from the refused ':': the digit and the two Backspaces add none.
    EXPECT_EQ(shownErrors(prompter), QStringList{DirectoryMessage});
}

} // namespace
