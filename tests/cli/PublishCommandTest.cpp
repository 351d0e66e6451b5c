/*
 * Checks quarmel-publish: ParsePublishRequest's usage errors, help text and defaults, and
 * RunPublishRequest's handling of marks that leave differences out. Parsing is run with stdout and
 * stderr captured, so each message can be matched whatever stream it goes to. The publish test
 * builds a project of one badly marked pair. It runs the request once with strict set and once
 * without, recording printed warnings together with the message and exit code of the Error thrown.
 */
#include "PublishCommand.h"

#include "CommandLine.h"
#include "DetectFixtures.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace quarmel;

namespace {

struct Outcome {
    int exitCode; // -1 when the command line is taken
    QString output;
};

// Reads the arguments as quarmel-publish does, keeping what it prints.
Outcome parse(const QStringList& arguments) {
    int exitCode = -1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ParsePublishRequest(QStringList{"quarmel-publish"} + arguments, &exitCode);
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string output = testing::internal::GetCapturedStdout();
    // Output and errors are joined, so a case's text may come from either stream.
    return {exitCode, QString::fromStdString(output + errors)};
}

} // namespace

class PublishCommand : public quarmel::test::TempFolderTest {};

TEST_F(PublishCommand, UsageMistakesAndHelp) {
    const struct {
        QStringList arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"--help"}, 0, "--storepass"},
        {{"--help"}, 0, "--strict"},
        {{}, 2, "one project file"},
        {{"p.xml"}, 2, "password"},
        {{"p.xml", "--storepass", "x", "--validity", "10"}, 2, "25 or more"},
        {{"p.xml", "--storepass", "x", "--bogus"}, 2, "bogus"},
        {{"p.xml", "--storepass", "x", "--pictures", "jpeg"}, 2, "png or compact"},
        {{"p.xml", "--storepass", "x", "--format", "zip"}, 2, "aab, apk or web"},
        {{"p.xml", "--format", "web", "--out", "g.apk"}, 2, "ending in .zip"},
        {{"p.xml", "--out", "g.apk"}, 2, "password"},
        {{"p.xml", "--storepass-file", "no such file"}, 2, "Cannot read the password file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = parse(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_TRUE(outcome.output.contains(c.says)) << outcome.output.toStdString();
    }
}

// What is not given takes its default, and paths are made absolute.
TEST_F(PublishCommand, ReadsARequest) {
    // Only the first line of the password file is used, without its line ending.
    quarmel::test::writeFile(path("pass.txt"), "from file\r\nsecond line\n");
    int exitCode = -1;
    const auto request =
        ParsePublishRequest({"quarmel-publish", "games/g.xml", "--out", "out/g.aab",
                             "--storepass-file", path("pass.txt"), "--pictures", "compact",
                             "--format", "AAB", "--version-code", "7", "--strict"},
                            &exitCode);
    ASSERT_TRUE(request);
    EXPECT_EQ(exitCode, -1);
    EXPECT_EQ(request->project, QDir::current().absoluteFilePath("games/g.xml"));
    EXPECT_EQ(request->out, QDir::current().absoluteFilePath("out/g.aab"));
    EXPECT_EQ(request->storePassword, "from file");
    // The key password defaults to the store password.
    EXPECT_EQ(request->keyPassword, "from file");
    // The validity defaults to 25 years.
    EXPECT_EQ(request->validityYears, 25);
    // The format name is read without regard to case.
    EXPECT_EQ(request->format, TPackageFormat::Bundle);
    EXPECT_EQ(request->compactPictures, true);
    EXPECT_EQ(request->versionCode, 7);
    EXPECT_TRUE(request->strict);
    // The key store and settings file stay empty when not given.
    EXPECT_TRUE(request->keyStore.isEmpty());
    EXPECT_TRUE(request->settingsFile.isEmpty());

    // The web game needs no key.
    for (const QStringList& web :
         {QStringList{"g.xml", "--out", "g.zip"}, QStringList{"g.xml", "--format", "web"}}) {
        const auto request = ParsePublishRequest(QStringList{"quarmel-publish"} + web, &exitCode);
        ASSERT_TRUE(request);
        EXPECT_TRUE(request->storePassword.isEmpty());
    }
}

TEST_F(PublishCommand, WarnsOfUnmarkedDifferencesAndRefusesThemWhenStrict) {
    const Rect marked{20, 20, 50, 50};
    // The second mark lies where nothing differs, and the second difference at 120,70 has no mark.
    quarmel::test::SaveProject(
        path("game.xml"), {quarmel::test::SavedPair(folder(), "lake", {marked, {120, 70, 150, 100}},
                                                    {marked, {10, 100, 30, 120}})});
    PublishRequest request;
    request.project = path("game.xml");
    request.out = path("game.apk");
    request.keyStore = path("game.keystore");
    request.storePassword = "secret";
    request.createKeyStore = true;
    request.owner = "Tester";
    request.strict = true;
    // Captures stderr around RunPublishRequest. Any Error is written into failure as its message
    // followed by the exit code from ExitCodeOf.
    const auto publish = [&request](QString* failure) {
        testing::internal::CaptureStderr();
        try {
            RunPublishRequest(request);
        } catch (const Error& error) {
            *failure = error.message() + QStringLiteral(" / exit %1").arg(ExitCodeOf(error));
        }
        return QString::fromStdString(testing::internal::GetCapturedStderr());
    };

    QString failure;
    QString printed = publish(&failure);
    EXPECT_TRUE(failure.contains("--strict")) << failure.toStdString();
    // With strict set, the warnings become an Error with exit code 3.
    EXPECT_TRUE(failure.endsWith("exit 3")) << failure.toStdString();
    EXPECT_TRUE(printed.contains("Warning: pair 1 (lake): unmarked difference at 1"))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains("Warning: pair 1 (lake): mark 2 covers no difference"))
        << printed.toStdString();
    // The check fails before the key store is created or anything is packaged.
    EXPECT_FALSE(QFileInfo::exists(request.keyStore)) << "nothing is written";
    EXPECT_FALSE(QFileInfo::exists(request.out));

    // Without --strict the warnings stand and publishing goes on, here to the project's missing
    // application name.
    request.strict = false;
    printed = publish(&failure);
    EXPECT_TRUE(printed.contains("unmarked difference")) << printed.toStdString();
    // Publishing goes on until it fails on the project's missing application name, with exit code
    // 1.
    EXPECT_TRUE(failure.contains("application name")) << failure.toStdString();
    EXPECT_TRUE(failure.endsWith("exit 1")) << failure.toStdString();
}
