/*
 * Exercises TJarSigner end to end. It signs and aligns a freshly built package with a key store
 * made once per suite, and the result is then checked with the system's zipalign, jarsigner and
 * apksigner. SigningTest drives the real tools and covers bundles, replaced destinations and
 * failures, checking which of the input and the destination remain afterwards. OutputMarkTest
 * replaces the signer and the aligner with shell scripts, so that exit status and printed marks
 * alone decide whether each step counts as successful.
 */
#include "tools/JarSigner.h"

#include "TestEnvironment.h"
#include "ToolTestSupport.h"
#include "lang/LangStrings.h"
#include "tools/JavaRuntime.h"
#include "tools/KeyTool.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace quarmel {
namespace {

using test::NewTestFolder;
using test::ReadBytes;
using test::RunProgram;

// The quotes and blanks break naive command-line quoting. The same value serves as both store and
// key password.
const QString kPassword = QStringLiteral("sign \"me\" 1");

// A key store and a freshly built package per test.
class SigningTest : public ::testing::Test {
protected:
    // Creates one store shared by every test in the suite. CreateKey names the alias after the
    // file name, lowered, which is why Sign passes "signer".
    static void SetUpTestSuite() {
        store = new QString(NewTestFolder(QStringLiteral("signing-key")) +
                            QStringLiteral("Signer.key"));
        TKeyTool tool;
        tool.SetKeyPath(*store);
        tool.SetKeyPassword(kPassword);
        tool.SetCreatorName(QStringLiteral("Signer"));
        tool.CreateKey();
    }
    // Frees only the path; the store file stays in its test folder.
    static void TearDownTestSuite() { delete store; }

    void SetUp() override {
        folder = NewTestFolder(QStringLiteral("signing"));
        // Each test builds its own package, since a successful sign removes the input.
        apk = test::MakeTestPackage(folder).apk;
        // Blanks in both the folder and the file name require paths to reach the tools as single
        // arguments.
        dest = folder + QStringLiteral("out folder/My game.apk");
        QDir().mkpath(folder + QStringLiteral("out folder"));
    }

    // Always passes kPassword as the key password and the given value as the store password, so a
    // test can vary the store password alone.
    void Sign(const QString& storePassword = kPassword) {
        TJarSigner().signApkFile(*store, storePassword, QStringLiteral("signer"), kPassword, apk,
                                 dest);
    }

    // The message of the error Sign raises, empty when it raises none.
    QString SignFailure(const QString& storePassword = kPassword) {
        // Only Error is caught; any other exception escapes and fails the test.
        try {
            Sign(storePassword);
        } catch (const Error& error) {
            return error.message();
        }
        return {};
    }

    static inline QString* store = nullptr;
    QString folder;
    QString apk;
    QString dest;
};

TEST_F(SigningTest, SignedAlignedPackagePassesAndroidsChecks) {
    Sign();
    // Signing consumes its input: the unsigned package is gone once dest is written.
    EXPECT_FALSE(QFile::exists(apk));
    ASSERT_TRUE(QFile::exists(dest));

    // -p also requires page alignment of shared libraries. The verbose listing must show the
    // nested asset as OK.
    const test::ProgramRun align =
        RunProgram(QStringLiteral("zipalign"), {QStringLiteral("-c"), QStringLiteral("-v"),
                                                QStringLiteral("-p"), QStringLiteral("4"), dest});
    EXPECT_EQ(align.exitCode, 0) << align.output.toStdString();
    EXPECT_TRUE(align.output.contains(QStringLiteral("assets/sub/b.bin (OK)")))
        << align.output.toStdString();

    // jarsigner must verify the JAR signature and report SHA-256 digests signed with RSA.
    const test::ProgramRun jar = RunProgram(
        QStringLiteral("jarsigner"), {QStringLiteral("-verify"), QStringLiteral("-verbose"), dest});
    EXPECT_EQ(jar.exitCode, 0) << jar.output.toStdString();
    EXPECT_TRUE(jar.output.contains(QStringLiteral("jar verified.")));
    EXPECT_TRUE(jar.output.contains(QStringLiteral("Digest algorithm: SHA-256")));
    EXPECT_TRUE(jar.output.contains(QStringLiteral("Signature algorithm: SHA256withRSA")));

    // With 21 as the minimum SDK, each of the v1, v2 and v3 schemes must be reported as verified.
    const test::ProgramRun apksigner =
        RunProgram(QStringLiteral("apksigner"),
                   {QStringLiteral("verify"), QStringLiteral("-v"),
                    QStringLiteral("--min-sdk-version"), QStringLiteral("21"), dest});
    EXPECT_EQ(apksigner.exitCode, 0) << apksigner.output.toStdString();
    for (const char* scheme : {"v1 scheme (JAR signing)", "v2 scheme (APK Signature Scheme v2)",
                               "v3 scheme (APK Signature Scheme v3)"})
        EXPECT_TRUE(apksigner.output.contains(
            QStringLiteral("Verified using %1: true").arg(QLatin1String(scheme))))
            << scheme << "\n"
            << apksigner.output.toStdString();
    // Nothing of the work is left beside the package.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// An App Bundle carries the JAR signature alone, which Play takes as the upload key's.
TEST_F(SigningTest, BundleGetsAJarSignature) {
    // A copy of the package serves as the bundle input and is consumed like one.
    const QString bundle = folder + QStringLiteral("work.aab");
    QFile::copy(apk, bundle);
    dest = folder + QStringLiteral("out folder/My game.aab");
    TJarSigner().signBundleFile(*store, kPassword, QStringLiteral("signer"), kPassword, bundle,
                                dest);
    EXPECT_FALSE(QFile::exists(bundle));
    const test::ProgramRun jar = RunProgram(
        QStringLiteral("jarsigner"), {QStringLiteral("-verify"), QStringLiteral("-verbose"), dest});
    EXPECT_EQ(jar.exitCode, 0) << jar.output.toStdString();
    EXPECT_TRUE(jar.output.contains(QStringLiteral("jar verified."))) << jar.output.toStdString();
    const QByteArray signedBundle = ReadBytes(dest);
    // The bundle must carry no APK signing block, whose marker string is searched for in the raw
    // bytes.
    EXPECT_FALSE(signedBundle.contains("APK Sig Block 42"));
}

TEST_F(SigningTest, AnOlderDestinationIsReplaced) {
    // A non-archive file already at dest must be replaced, or the alignment check below would
    // fail.
    test::WriteBytes(dest, "older package");
    Sign();
    EXPECT_EQ(
        RunProgram(QStringLiteral("zipalign"), {QStringLiteral("-c"), QStringLiteral("4"), dest})
            .exitCode,
        0);
}

TEST_F(SigningTest, MissingPackageRunsNothing) {
    // With the input gone, the error must name it and the stale destination must stay as it was.
    QFile::remove(apk);
    test::WriteBytes(dest, "older package");
    EXPECT_EQ(SignFailure(), QStringLiteral("File \"%1\" not exists.").arg(apk));
    EXPECT_EQ(ReadBytes(dest), QByteArray("older package"));
}

TEST_F(SigningTest, WrongStorePasswordIsTheSignersFailure) {
    const QByteArray before = ReadBytes(apk);
    // A wrong store password fails in the signer. The message must name jarsigner, the input must
    // stay byte-identical, and no destination may appear.
    const QString message = SignFailure(QStringLiteral("wrong password"));
    EXPECT_TRUE(message.contains(QStringLiteral("jarsigner"))) << message.toStdString();
    EXPECT_EQ(ReadBytes(apk), before);
    EXPECT_FALSE(QFile::exists(dest));
}

TEST_F(SigningTest, PasswordsStayOffTheCommandLineAndDashedNamesAreValues) {
    const QString dashed = folder + QStringLiteral("-signer.key");
    ASSERT_TRUE(QFile::copy(*store, dashed));
    // The spy's record of arguments must not contain the password; the store path starting with
    // '-' must still be taken as a value.
    const test::TArgumentSpy spy(folder);
    TJarSigner().signApkFile(dashed, kPassword, QStringLiteral("signer"), kPassword, apk, dest);
    EXPECT_TRUE(QFile::exists(dest));
    EXPECT_FALSE(spy.Arguments().contains(kPassword)) << spy.Arguments().toStdString();

    // An alias starting with '-' is looked up, not taken for an option.
    int exitCode = 0;
    // Calls the signer directly with the dashed alias, feeding the store password as secret input.
    // Exit 1 with the lookup message shows that "-signer" was looked up as an alias, which the
    // copied store lacks because its alias is "signer".
    const QString output = RunCommand(
        JavaToolCommand(QStringLiteral("JarSigner.jar"),
                        TJarSigner::SignArguments(dashed, QStringLiteral("-signer"), dest)),
        ToolFolder(), &exitCode, ToolSecretInput({{QStringLiteral("-storepass"), kPassword}}));
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(output.contains(QStringLiteral("no key of that alias"))) << output.toStdString();
}

TEST_F(SigningTest, UnwritableDestinationLeavesNoPackage) {
    // The parent folder does not exist, so writing the signed package must fail.
    dest = folder + QStringLiteral("no such folder/My game.apk");
    const QString message = SignFailure();
    // Compares only the first line of the localized text built with an empty detail, so the detail
    // that follows in the real message does not matter.
    EXPECT_TRUE(message.startsWith(
        LangText(Text::SignedPackageNotWritten, dest, QString()).section(QLatin1Char('\n'), 0, 0)))
        << message.toStdString();
    EXPECT_FALSE(QFile::exists(dest));
    EXPECT_TRUE(QFile::exists(apk));
}

TEST_F(SigningTest, FailedAlignmentNamesThePackageAndKeepsIt) {
    // Non-archive bytes make alignment fail. The error must start with the AlignFailed text, name
    // the package and carry the aligner's "zipalign:" output.
    test::WriteBytes(apk, "not an archive");
    const QString message = SignFailure();
    EXPECT_TRUE(message.startsWith(
        LangText(Text::AlignFailed, apk, QString()).section(QLatin1Char('\n'), 0, 0)))
        << message.toStdString();
    EXPECT_TRUE(message.contains(apk));
    EXPECT_TRUE(message.contains(QStringLiteral("zipalign:")));
    EXPECT_TRUE(QFile::exists(apk));
}

// Judging by exit status and output marks, with stand-in tools: "sh" runs the stand-in signer
// script, and the stand-in zipalign copies its input.
class OutputMarkTest : public ::testing::Test {
protected:
    // Saves the real prefix and sets it to "sh ", so a JarSigner.jar written as a shell script
    // runs under sh. TearDown restores the prefix.
    void SetUp() override {
        savedPrefix = JavaCommandPrefix();
        QDir().mkpath(programFolder + QStringLiteral("Tools"));
        JavaCommandPrefix() = QStringLiteral("sh ");
        apk = programFolder + QStringLiteral("in.apk");
        dest = programFolder + QStringLiteral("out.apk");
        test::WriteBytes(apk, "package");
    }
    void TearDown() override { JavaCommandPrefix() = savedPrefix; }

    // The signer script prints signerOutput and exits with signerExit. The zipalign script copies
    // its fourth argument to its fifth and prints alignerOutput, so a file always reaches the
    // destination.
    void StandIns(const QString& signerOutput, int signerExit, const QString& alignerOutput) {
        const QString tools = programFolder + QStringLiteral("Tools/");
        test::WriteBytes(
            tools + QStringLiteral("JarSigner.jar"),
            QStringLiteral("echo '%1'\nexit %2\n").arg(signerOutput).arg(signerExit).toUtf8());
        const QString zipalign = tools + QStringLiteral("zipalign");
        test::WriteBytes(
            zipalign,
            QStringLiteral("#!/bin/sh\ncp \"$4\" \"$5\"\necho '%1'\n").arg(alignerOutput).toUtf8());
        // Owner read and execute only: zipalign is started directly, while sh merely reads the
        // signer script.
        QFile::setPermissions(zipalign, QFile::ReadOwner | QFile::ExeOwner);
    }

    QString savedPrefix;
    // Declared before programFolderScope, which uses it; members are initialized in declaration
    // order, before SetUp runs.
    const QString programFolder = NewTestFolder(QStringLiteral("stand-in"));
    const test::ProgramFolderScope programFolderScope{programFolder};
    QString apk;
    QString dest;
};

TEST_F(OutputMarkTest, OutputMarksDecide) {
    // A signer line naming jarsigner or a Java error fails even with exit 0, and exit 1 fails
    // despite a success line. The aligner must print exactly "Verification succesful"; the other
    // spelling or no output counts as failure.
    const struct {
        const char* signer;
        int signerExit;
        const char* aligner;
        bool signingFails;
        bool aligningFails;
    } cases[] = {
        {"Signed 3 entries.", 0, "Verification succesful", false, false},
        {"jarsigner: unable to sign", 0, "Verification succesful", true, false},
        {"java.lang.NoClassDefFoundError: SomeException", 0, "Verification succesful", true, false},
        {"Signed 3 entries.", 1, "Verification succesful", true, false},
        {"Signed 3 entries.", 0, "Verification successful", false, true},
        {"Signed 3 entries.", 0, "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.signer) + " / " + c.aligner);
        // Restores the input and removes any earlier destination, since a success consumes the one
        // and creates the other.
        test::WriteBytes(apk, "package");
        QFile::remove(dest);
        StandIns(QString::fromUtf8(c.signer), c.signerExit, QString::fromUtf8(c.aligner));
        try {
            TJarSigner().signApkFile(QStringLiteral("s.key"), QStringLiteral("p"),
                                     QStringLiteral("k"), QStringLiteral("p"), apk, dest);
            EXPECT_FALSE(c.signingFails || c.aligningFails);
            EXPECT_FALSE(QFile::exists(apk));
        } catch (const Error& error) {
            EXPECT_TRUE(c.signingFails || c.aligningFails);
            // The error must quote the output of the step that failed: the signer's line when
            // signing fails, otherwise the aligner's.
            EXPECT_TRUE(
                error.message().contains(QString::fromUtf8(c.signingFails ? c.signer : c.aligner)));
            // After either failure the input is kept and no destination remains.
            EXPECT_TRUE(QFile::exists(apk));
            EXPECT_FALSE(QFile::exists(dest));
        }
    }
}

} // namespace
} // namespace quarmel
