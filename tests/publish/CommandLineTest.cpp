/*
 * Runs the built quarmel-publish program as a separate process against the demo project and judges
 * it from outside: exit codes, the lines it prints, the files it writes or leaves untouched, and
 * what stays in its temporary folder. Every run goes through atHome, which makes the test folder
 * the program's HOME and a tmp folder under it its TMPDIR, so any work folder the program leaves
 * behind shows up there. Packages are inspected with libzip, and the signal and byte-named folder
 * tests use POSIX calls directly.
 */
#include "ProgramRun.h"
#include "TestSupport.h"
#include "lang/LangStrings.h"
#include "util/AppUtils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

using Outcome = quarmel::test::ProgramRun;

// The program's home is the given folder; its work folders go to its "tmp", which shows what is
// left behind.
quarmel::test::ProgramSetup atHome(const QString& home) {
    // home must end in a separator, because "tmp" is appended to it with nothing between.
    quarmel::test::ProgramSetup setup;
    setup.environment.insert("HOME", home);
    // The tmp folder is made before the run so that TMPDIR names a folder that exists; the tests
    // later require it to be empty.
    QDir().mkpath(home + "tmp");
    setup.environment.insert("TMPDIR", home + "tmp");
    return setup;
}

// Runs quarmel-publish from the program folder with the given arguments and home, and returns its
// exit code and merged output.
Outcome publish(const QStringList& arguments, const QString& home) {
    return quarmel::test::RunProgram(quarmel::ProgramFolder() + "quarmel-publish", arguments,
                                     atHome(home));
}

// A package that cannot be opened counts as lacking the entry, so a missing package fails the
// expectation instead of stopping the test.
bool hasEntry(const QString& archivePath, const char* name) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    const bool found = zip_name_locate(archive, name, 0) >= 0;
    // The archive was opened read-only, so it is discarded rather than closed and nothing is
    // written back.
    zip_discard(archive);
    return found;
}

} // namespace

// Each test runs in its own TempFolderTest folder, which also serves as the program's home.
class CommandLine : public quarmel::test::TempFolderTest {};

// Three runs share one key store: the first creates keys/demo.jks with --create-keystore, the
// second reuses it with compact pictures, and the third gives a wrong store password.
TEST_F(CommandLine, PublishesTheDemoWithANewKeyStore) {
    const QString demo = quarmel::ProgramFolder() + "demo/demo.xml";
    const QString apk = path("out/Demo game.apk");
    const Outcome made =
        publish({demo, "--out", apk, "--keystore", path("keys/demo.jks"), "--storepass",
                 "secret pass", "--create-keystore", "--owner", "Demo Maker"},
                folder());
    // The program's output is added to the failure message, so a failed run shows what it printed.
    EXPECT_EQ(made.exitCode, 0) << made.output.toStdString();
    // Progress lines the program prints in order; the demo has six pictures, so the picture step
    // ends at 6 of 6.
    for (const char* step : {"The package will be about", "Writing the pictures: 6 of 6", "Packing",
                             "Signing with the key store"})
        EXPECT_TRUE(made.output.contains(step)) << step << made.output.toStdString();
    // By default the demo's pictures are packed as PNG files under assets/.
    EXPECT_TRUE(hasEntry(apk, "assets/pairs1_image1.png"));

    const QString compact = path("out/compact.apk");
    const Outcome small = publish({demo, "--out", compact, "--keystore", path("keys/demo.jks"),
                                   "--storepass", "secret pass", "--pictures", "compact"},
                                  folder());
    EXPECT_EQ(small.exitCode, 0) << small.output.toStdString();
    // With --pictures compact the same picture is packed as a JPEG, and the whole package comes
    // out smaller than the first one.
    EXPECT_TRUE(hasEntry(compact, "assets/pairs1_image1.jpg"));
    EXPECT_LT(QFileInfo(compact).size(), QFileInfo(apk).size());

    const Outcome wrong = publish({demo, "--out", path("out/other.apk"), "--keystore",
                                   path("keys/demo.jks"), "--storepass", "not it"},
                                  folder());
    // A wrong store password fails the publish with code 1, and no package appears at the
    // destination.
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(path("out/other.apk")));
}

// The format follows the package file's extension, or --format, which also renames the
// project's own package file.
TEST_F(CommandLine, PublishesAnAppBundle) {
    // The key arguments create the store on the first run; the second run reuses the same list.
    const QString demo = quarmel::ProgramFolder() + "demo/demo.xml";
    const QStringList key = {"--keystore",  path("keys/demo.jks"), "--storepass",
                             "secret pass", "--create-keystore",   "--owner",
                             "Demo Maker"};
    const QString bundle = path("out/Demo game.aab");
    // Only the .aab extension of the destination chooses the bundle format here.
    const Outcome made = publish(QStringList{demo, "--out", bundle} + key, folder());
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    // jarsigner, found on PATH, checks the bundle's JAR signature.
    const quarmel::test::ProgramRun jarsigner =
        quarmel::test::RunProgram("jarsigner", {"-verify", bundle});
    EXPECT_EQ(jarsigner.exitCode, 0);
    EXPECT_TRUE(jarsigner.output.contains("jar verified."));

    // --format aab with a .apk destination is refused before anything is written, so x.apk must
    // not exist afterwards.
    const Outcome mismatch =
        publish(QStringList{demo, "--format", "aab", "--out", path("out/x.apk")} + key, folder());
    EXPECT_EQ(mismatch.exitCode, 1);
    EXPECT_TRUE(mismatch.output.contains("must end in .aab")) << mismatch.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("out/x.apk")));
}

// The program's exit codes: 0 after the version, 2 for a command line it cannot use, 1 when the
// publish fails. The command line itself is read in-process by the cli tests.
TEST_F(CommandLine, ExitCodes) {
    // Each case pairs the arguments with the expected exit code and a word the output must
    // contain.
    const struct {
        QStringList arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"--version"}, 0, "quarmel-publish"},
        {{"p.xml", "--storepass", "x", "--bogus"}, 2, "bogus"},
        {{path("missing.xml"), "--storepass", "secret"}, 1, "missing.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The trace above names the arguments, so a failing case shows which command line it was.
        const Outcome outcome = publish(c.arguments, folder());
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_TRUE(outcome.output.contains(c.says)) << outcome.output.toStdString();
    }
}

// Whatever goes wrong, it is told before any work starts, and no work folder stays behind.
TEST_F(CommandLine, RefusalsComeFirstAndLeaveNothing) {
    const QString demo = quarmel::ProgramFolder() + "demo/demo.xml";
    // A settings file cut off in the middle of an element, so it cannot be read.
    quarmel::test::writeFile(path("damaged.xml"), "<Configs><totalTime>9");
    // The demo with its pairsRoot emptied, so the project has no pairs at all.
    quarmel::test::writeFile(
        path("empty.xml"),
        QString::fromUtf8(quarmel::test::readFile(demo))
            .replace(QRegularExpression("<pairsRoot>.*</pairsRoot>"), "<pairsRoot/>")
            .toUtf8());
    // The demo with its picture paths made absolute in the program folder, so the pictures are
    // found, and with a hyphen put into its package name.
    quarmel::test::writeFile(path("badname.xml"),
                             QString::fromUtf8(quarmel::test::readFile(demo))
                                 .replace("\"/demo/", '"' + quarmel::ProgramFolder() + "demo/")
                                 .replace("<![CDATA[demogame]]>", "<![CDATA[demo-game]]>")
                                 .toUtf8());
    // --create-keystore is given in every case, so the checks below also prove that no key store
    // is made before a refusal.
    const QStringList keys = {"--keystore", path("keys/k.jks"), "--storepass", "secret pass",
                              "--create-keystore"};
    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {QStringList{demo, "--out", path("out/a.apk"), "--settings", path("damaged.xml")} + keys,
         "damaged.xml cannot be used"},
        {QStringList{demo, "--out", "/proc/no folder/a.apk"} + keys, "cannot be created"},
        {QStringList{demo, "--out", folder()} + keys, "it is a folder"},
        {QStringList{path("empty.xml"), "--out", path("out/a.apk")} + keys, "no pairs"},
        {QStringList{path("badname.xml"), "--out", path("out/a.apk")} + keys,
         "may only hold the letters A to Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const Outcome outcome = publish(c.arguments, folder());
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_TRUE(outcome.output.contains(c.says)) << outcome.output.toStdString();
        // Each refusal must come before any package, key store or work folder is made.
        EXPECT_FALSE(QFileInfo::exists(path("out/a.apk")));
        EXPECT_FALSE(QFileInfo::exists(path("keys/k.jks")));
        EXPECT_TRUE(QDir(path("tmp")).isEmpty());
    }
}

// A folder whose name is no valid UTF-8 holds the project and receives the package; a pair
// without differences is warned about; the work folder is kept when asked.
TEST_F(CommandLine, FolderNamesAreTheSystemsBytes) {
    // The folder name is built as bytes, so it never passes through a QString conversion.
    const QByteArray odd = QFile::encodeName(folder()) + "caf\xe9/";
    // POSIX mkdir takes the name's bytes as they are.
    ASSERT_EQ(::mkdir(odd.constData(), 0700), 0);
    QString project =
        QString::fromUtf8(quarmel::test::readFile(quarmel::ProgramFolder() + "demo/demo.xml"));
    // Picture paths become absolute in the program folder, so the project works from its odd
    // folder.
    project.replace("\"/demo/", '"' + quarmel::ProgramFolder() + "demo/");
    // The non-greedy match empties only the differences of the Street pair, which the program must
    // then warn about.
    project.replace(
        QRegularExpression("(<pairs caption=\"Street\"[^>]*>)<differences>.*?</differences>"),
        "\\1<differences/>");
    {
        QFile file;
        // The project is written through a POSIX descriptor opened on the byte path;
        // AutoCloseHandle lets QFile close it when the block ends.
        const int fd = ::open((odd + "game.xml").constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        file.write(project.toUtf8());
    }
    // The arguments go as bytes, through a shell: a process started from Qt takes them as text.
    const Outcome run = quarmel::test::RunProgram(
        "sh",
        {"-c",
         "d=\"$1caf$(printf '\\351')/\"; exec \"$0\" \"${d}game.xml\" --out "
         "\"${d}game.apk\" --keystore \"${d}k.jks\" --storepass 'secret pass' "
         "--create-keystore --owner Maker --keep-work",
         quarmel::ProgramFolder() + "quarmel-publish", folder()},
        atHome(folder()));
    // The shell got the program as $0 and the test folder as $1, and its printf makes the same
    // byte as the folder made above.
    const QString& output = run.output;
    EXPECT_EQ(run.exitCode, 0) << output.toStdString();
    // Street is the demo's third pair, so the warning names pair 3.
    EXPECT_TRUE(output.contains(quarmel::LangText(quarmel::Text::NoDifferences, 3, "Street")))
        << output.toStdString();
    struct stat written {};
    // stat on the byte path shows the package was written into the odd folder and is not empty.
    EXPECT_EQ(::stat((odd + "game.apk").constData(), &written), 0);
    EXPECT_GT(written.st_size, 0);
    // --keep-work makes the program print where its work folder stays.
    EXPECT_TRUE(output.contains(QRegularExpression("kept for inspection: .*quarmel-publish-")))
        << output.toStdString();
    // Qt cannot name the folder to remove it.
    quarmel::test::RunProgram("sh", {"-c", "rm -r \"$0caf$(printf '\\351')\"", folder()});
}

// Ctrl+C or SIGTERM while the pictures are written or the signer runs: the program ends at once
// as the signal asks (130 for Ctrl+C), its tools killed, the earlier package as it was and no
// work folder left.
TEST_F(CommandLine, ASignalStopsThePublishAndLeavesNothing) {
    // Each case sends a signal after a given progress line, with an earlier package already at the
    // destination.
    const QString demo = quarmel::ProgramFolder() + "demo/demo.xml";
    const struct {
        int signal;
        const char* after; // the line the signal follows
        QString dest;
    } cases[] = {
        {SIGINT, "Writing the pictures", path("out/game.apk")},
        {SIGTERM, "Signing with the key store", path("out/game.apk")},
        {SIGINT, "Signing with the key store", path("out/game.aab")},
    };
    QDir().mkpath(path("out"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.after) + ' ' + c.dest.toStdString());
        quarmel::test::writeFile(c.dest, "the earlier package");
        // The program is started directly, so its output can be read while it runs and its process
        // id is known.
        QProcess program;
        program.setProcessEnvironment(atHome(folder()).environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(quarmel::ProgramFolder() + "quarmel-publish",
                      {demo, "--out", c.dest, "--keystore", path("keys/demo.jks"), "--storepass",
                       "secret pass", "--create-keystore", "--owner", "Demo Maker"});
        QString output;
        // Reads output until the awaited line appears; each wait lasts at most a minute, and a
        // timeout ends the loop so the assert below fails.
        while (!output.contains(c.after) && program.waitForReadyRead(60'000))
            output += QString::fromLocal8Bit(program.readAll());
        ASSERT_TRUE(output.contains(c.after)) << output.toStdString();
        ::kill(static_cast<pid_t>(program.processId()), c.signal);
        QElapsedTimer stopping;
        stopping.start();
        // The stop is timed from the signal to the program's end, and must come within 30 seconds.
        ASSERT_TRUE(program.waitForFinished(30'000));
        const qint64 took = stopping.elapsed();
        output += QString::fromLocal8Bit(program.readAll());
        // A normal exit shows the program handled the signal itself rather than being killed by
        // it.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        // The code is 128 plus the signal number: SIGINT is 2, giving 130, and SIGTERM is 15,
        // giving 143.
        EXPECT_EQ(program.exitCode(), 128 + c.signal) << output.toStdString();
        EXPECT_TRUE(output.contains("Publishing was stopped")) << output.toStdString();
        EXPECT_EQ(quarmel::test::readFile(c.dest), "the earlier package");
        // The earlier package is the only file in out/, hidden ones included, so no partial
        // package remains beside it.
        EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden).size(), 1);
        EXPECT_TRUE(
            QDir(path("tmp")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << QDir(path("tmp"))
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                   .join(' ')
                   .toStdString();
        // The stop time is recorded as a test property in gtest's report.
        RecordProperty("stop_ms", static_cast<int>(took));
        // The destination is removed so the next case writes its own earlier package.
        QFile::remove(c.dest);
    }
}
