/*
 * Checks the helpers of util/AppUtils: quoting and splitting command lines, running commands with
 * RunCommand, copying and deleting folder trees, path and name routines, splitting strings,
 * filling text placeholders, and reading 32-bit integers. The RunCommand tests run small sh
 * scripts through QuoteArgument. They check captured output, the working folder, the exit code,
 * standard input, the tool locale and the Error for a missing program.
 */
#include "util/AppUtils.h"

#include "TestEnvironment.h"
#include "TestSupport.h"
#include "util/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace quarmel;
using quarmel::test::readFile;
using quarmel::test::writeFile;

TEST(CommandLine, QuotedValuesComeBackExactly) {
    // Includes an empty value, embedded quotes, trailing backslashes and non-ASCII text. Each must
    // come back unchanged after QuoteArgument and SplitCommandLine.
    const QStringList values = {
        "plain",     "two words", "",       "pa\"ss word", "ends with\\",
        "C:\\dir\\", "\\\"",      "\"\"\"", "tab\there",   "ünïcödé",
    };
    QStringList quoted;
    for (const QString& value : values)
        quoted << QuoteArgument(value);
    EXPECT_EQ(SplitCommandLine("tool " + quoted.join(' ')), QStringList{"tool"} + values);
    // A value with a space is wrapped in double quotes.
    EXPECT_EQ(QuoteArgument("My Game.key"), "\"My Game.key\"");
}

TEST(CommandLine, SplitsByTheUsualRules) {
    const struct {
        const char* line;
        QStringList expected;
    } cases[] = {
        {"  a   b  ", {"a", "b"}}, {"a \"\" b", {"a", "", "b"}},
        {"x\"y z\"w", {"xy zw"}},  {"a\\b \\\\\"c d\"", {"a\\b", "\\c d"}},
        {"a\\\"b", {"a\"b"}},      {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitCommandLine(c.line), c.expected);
    }
}

TEST(RunCommand, CapturesOutputWhole) {
    const struct {
        const char* script;
        QString expected;
    } cases[] = {
        {"true", ""},
        {"printf '%0256d' 0", QString(256, '0')},
        {"printf '%0257d' 0", QString(257, '0')},
        {"printf '\\357\\273\\277h\\303\\251'", QString::fromUtf8("h\xC3\xA9")},
        {"printf '\\377\\376h\\000i\\000'", "hi"},
        {"echo out; echo err >&2; echo out2", "out\nerr\nout2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Quoting the script makes it reach sh as one argument.
        const QString line = "sh -c " + QuoteArgument(c.script);
        EXPECT_EQ(RunCommand(line), c.expected);
    }
}

TEST(RunCommand, RunsInTheWorkingFolderAndReportsTheExitCode) {
    int exitCode = -1;
    // The second argument is the working folder, taken with a trailing slash. The exit code of the
    // script is written back through the pointer.
    EXPECT_EQ(RunCommand("sh -c \"pwd; exit 3\"", "/tmp/", &exitCode).trimmed(), "/tmp");
    EXPECT_EQ(exitCode, 3);
    // Without a working folder the command runs in the program folder, here set to /usr/ for this
    // scope.
    const quarmel::test::ProgramFolderScope programFolder("/usr/");
    EXPECT_EQ(RunCommand("pwd").trimmed(), "/usr");
}

TEST(RunCommand, StandardInputAndCrashes) {
    int exitCode = 0;
    // The fourth argument is fed to the command's standard input.
    EXPECT_EQ(RunCommand("sh -c \"cat; exit 2\"", {}, &exitCode, "secret\nline\n"),
              "secret\nline\n");
    EXPECT_EQ(exitCode, 2);
    // A process killed by a signal reports -1.
    RunCommand("sh -c \"kill -9 $$\"", {}, &exitCode);
    EXPECT_EQ(exitCode, -1);
}

// The user's own UTF-8 locale is left alone; from any other the tools run in a UTF-8 locale
// this machine has.
TEST(RunCommand, ToolsRunInAUtf8Locale) {
    const struct {
        const char* variable;
        const char* value;
        bool forced;
    } cases[] = {
        {"LANG", "C.UTF-8", false}, {"LC_ALL", "C.utf8", false}, {"LC_CTYPE", "C.UTF-8", false},
        {"LANG", "C", true},        {"LC_ALL", "POSIX", true},   {"LANG", "xx_XX.UTF-8", true},
        {nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "no locale");
        // Starting from an environment holding only PATH keeps the host's own locale out of the
        // cases.
        QProcessEnvironment system;
        system.insert("PATH", "/usr/bin:/bin");
        if (c.variable)
            system.insert(c.variable, c.value);
        const QProcessEnvironment tools = ToolEnvironment(system);
        EXPECT_EQ(tools.contains("LC_ALL") && tools.value("LC_ALL") != system.value("LC_ALL"),
                  c.forced);
        if (!c.forced)
            EXPECT_EQ(tools.toStringList(), system.toStringList());
        else
            EXPECT_TRUE(tools.value("LC_ALL").contains("UTF-8") ||
                        tools.value("LC_ALL").contains("utf8"));
    }
}

TEST(RunCommand, MissingProgramRaisesTheSystemsText) {
    try {
        RunCommand("/no/such/program --flag");
        FAIL() << "no error";
    } catch (const Error& error) {
        // The Error carries non-empty text taken from the system.
        EXPECT_FALSE(error.message().isEmpty());
    }
}

class FolderTree : public quarmel::test::TempFolderTest {};

TEST_F(FolderTree, CopyReplacesSubFoldersAndSkipsSvn) {
    QDir().mkpath(path("src/sub/.svn"));
    QDir().mkpath(path("src/.svn"));
    writeFile(path("src/top.txt"), "new top");
    writeFile(path("src/sub/inner.txt"), "inner");
    writeFile(path("src/.svn/entries"), "x");
    writeFile(path("src/.hidden"), "h");
    QDir().mkpath(path("dst/sub"));
    writeFile(path("dst/sub/stale.txt"), "stale");
    writeFile(path("dst/top.txt"), "old top");
    writeFile(path("dst/own.txt"), "own");

    // Files present in both are overwritten, and a sub-folder replaces the one in the destination,
    // so stale.txt goes. Files found only in the destination's top folder stay. .svn folders are
    // skipped at any depth, while other hidden files are copied.
    ASSERT_TRUE(CopyFolderTree(path("src"), path("dst/")));
    EXPECT_EQ(readFile(path("dst/top.txt")), "new top");
    EXPECT_EQ(readFile(path("dst/sub/inner.txt")), "inner");
    EXPECT_EQ(readFile(path("dst/.hidden")), "h");
    EXPECT_EQ(readFile(path("dst/own.txt")), "own");
    EXPECT_FALSE(QFileInfo::exists(path("dst/sub/stale.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("dst/.svn")));
    EXPECT_FALSE(QFileInfo::exists(path("dst/sub/.svn")));
    // A missing source still reports success.
    EXPECT_TRUE(CopyFolderTree(path("missing"), path("dst2")));
}

TEST_F(FolderTree, DeleteRemovesEverythingButNeverFollowsLinks) {
    QDir().mkpath(path("keep"));
    writeFile(path("keep/precious.txt"), "p");
    QDir().mkpath(path("tree/a/b"));
    writeFile(path("tree/a/b/f.txt"), "f");
    writeFile(path("tree/.hidden"), "h");
    // The link inside the tree is removed without emptying the folder it points to.
    QFile::link(path("keep"), path("tree/link"));
    EXPECT_TRUE(DeleteFolderTree(path("tree/")));
    EXPECT_FALSE(QFileInfo::exists(path("tree")));
    EXPECT_EQ(readFile(path("keep/precious.txt")), "p");
}

TEST(PathsAndNames, SmallRoutines) {
    // An empty path stays empty, and a slash is added only when one is missing.
    EXPECT_EQ(IncludePathDelimiter(""), "");
    EXPECT_EQ(IncludePathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludePathDelimiter("/a/"), "/a/");
    EXPECT_TRUE(GetTempFolder().endsWith('/'));
    // Only the last extension is removed, and dots in folder names are ignored.
    EXPECT_EQ(ExtractFileNameNoExt("/keys/My Game.KEY"), "My Game");
    EXPECT_EQ(ExtractFileNameNoExt("/a.b/name"), "name");
    EXPECT_EQ(ExtractFileNameNoExt("New game.v2.xml"), "New game.v2");
    EXPECT_EQ(ExtractFilePath("/a/b.png"), "/a/");
    // Forbidden characters are dropped, not replaced.
    EXPECT_EQ(MakeValidFileName("My: Game?"), "My Game");
    EXPECT_EQ(MakeValidFileName("a/b\\c*d\"e<f>g|h"), "abcdefgh");
    EXPECT_TRUE(IsValidPathText("/home/user/Applications/game.apk"));
    for (const char* refused : {"a\"b", "a*b", "a<b", "a>b", "a?b", "a|b"})
        EXPECT_FALSE(IsValidPathText(refused)) << refused;
    // Non-ASCII letters make a path invalid as well.
    EXPECT_FALSE(IsValidPathText(QString::fromUtf8("/home/j\xC3\xBCrgen/game.apk")));
}

TEST(PathsAndNames, SplitStringKeepsEmptyPieces) {
    QStringList list{"kept"};
    // Pieces are appended to what the list already holds, and empty pieces are kept, including a
    // trailing one.
    SplitString("a,,b,", ",", &list);
    EXPECT_EQ(list, (QStringList{"kept", "a", "", "b", ""}));
    // Empty text adds nothing, an empty separator appends the text whole, and a null list is
    // accepted.
    SplitString("", ",", &list);
    EXPECT_EQ(list.size(), 5);
    SplitString("a,b", "", &list);
    EXPECT_EQ(list.last(), "a,b");
    SplitString("a", ",", nullptr);
}

TEST(Texts, FormatFillsPlaceholdersInOrder) {
    // Placeholders are filled in order, %% becomes %, and a placeholder without a value becomes
    // empty.
    EXPECT_EQ(FormatText("%s: %d of %s%%", {"a", "3", "b"}), "a: 3 of b%");
    EXPECT_EQ(FormatText("%s and %s", {"one"}), "one and ");
    // The version text is three dot-separated numbers and a space, optionally followed by Beta.
    EXPECT_TRUE(QRegularExpression(R"(^\d+\.\d+\.\d+ (Beta)?$)").match(GetVersionText()).hasMatch())
        << GetVersionText().toStdString();
}

TEST(Texts, ParseInt32) {
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"12", true, 12},
                 {"  -7", true, -7},
                 {"+3", true, 3},
                 {"12a", false, 0},
                 {"", false, 0},
                 {"3 ", false, 0},
                 {"2147483647", true, 2147483647},
                 {"2147483648", false, 0},
                 {"1.5", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::int32_t value = 0;
        EXPECT_EQ(ParseInt32(c.text, &value), c.ok);
        // The value is only checked when parsing succeeds.
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}
