#include "TestSupport.h"
#include "util/AppUtils.h"

#include <QFileInfo>
#include <QProcess>

namespace {

struct Outcome {
    int exitCode;
    QString output;
};

Outcome publish(const QStringList& arguments, const QString& home) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(quarmel::ProgramFolder() + "quarmel-publish", arguments);
    process.waitForFinished(300000);
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

} // namespace

class CommandLine : public quarmel::test::TempFolderTest {};

TEST_F(CommandLine, PublishesTheDemoWithANewKeyStore) {
    const QString demo = quarmel::ProgramFolder() + "demo/demo.xml";
    const QString apk = path("out/Demo game.apk");
    const Outcome made =
        publish({demo, "--out", apk, "--keystore", path("keys/demo.jks"), "--storepass",
                 "secret pass", "--create-keystore", "--owner", "Demo Maker"},
                folder());
    EXPECT_EQ(made.exitCode, 0) << made.output.toStdString();
    EXPECT_TRUE(made.output.contains("Signing with the key store")) << made.output.toStdString();
    EXPECT_TRUE(QFileInfo(apk).size() > 0);

    const Outcome wrong = publish({demo, "--out", path("out/other.apk"), "--keystore",
                                   path("keys/demo.jks"), "--storepass", "not it"},
                                  folder());
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(path("out/other.apk")));
}

// The format follows the package file's extension, or --format, which also renames the
// project's own package file.
TEST_F(CommandLine, PublishesAnAppBundle) {
    const QString demo = quarmel::ProgramFolder() + "demo/demo.xml";
    const QStringList key = {"--keystore",  path("keys/demo.jks"), "--storepass",
                             "secret pass", "--create-keystore",   "--owner",
                             "Demo Maker"};
    const QString bundle = path("out/Demo game.aab");
    const Outcome made = publish(QStringList{demo, "--out", bundle} + key, folder());
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    QProcess jarsigner;
    jarsigner.start("jarsigner", {"-verify", bundle});
    jarsigner.waitForFinished(120000);
    EXPECT_EQ(jarsigner.exitCode(), 0);
    EXPECT_TRUE(jarsigner.readAll().contains("jar verified."));

    const Outcome mismatch =
        publish(QStringList{demo, "--format", "aab", "--out", path("out/x.apk")} + key, folder());
    EXPECT_EQ(mismatch.exitCode, 1);
    EXPECT_TRUE(mismatch.output.contains("must end in .aab")) << mismatch.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("out/x.apk")));
}

TEST_F(CommandLine, UsageMistakesAndHelp) {
    const struct {
        QStringList arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"--help"}, 0, "--storepass"},
        {{}, 2, "one project file"},
        {{"p.xml"}, 2, "password"},
        {{"p.xml", "--storepass", "x", "--validity", "10"}, 2, "25 or more"},
        {{"p.xml", "--storepass", "x", "--bogus"}, 2, "bogus"},
        {{"p.xml", "--storepass", "x", "--format", "zip"}, 2, "aab or apk"},
        {{path("missing.xml"), "--storepass", "secret"}, 1, "missing.xml"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = publish(c.arguments, folder());
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(outcome.output.contains(c.says)) << outcome.output.toStdString();
    }
}
