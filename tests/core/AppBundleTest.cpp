/*
 * Checks the package helpers of AppBundle. The bundle configuration must match fixed bytes
 * exactly, and the format is read from a path's extension and swapped on a path. Finding aapt2
 * prefers the newest build tools of an SDK folder and otherwise falls back to the search path.
 */
#include "publish/AppBundle.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace quarmel;

// The bundle's configuration, byte for byte as the protocol-buffer encoding of
// BundleConfig { bundletool (1) { version (2) } compression (3) { uncompressed_glob (1) } }.
TEST(AppBundle, ConfigurationIsTheProtocolBufferMessage) {
    const QByteArray expected = QByteArray::fromHex("0a08"
                                                    "1206") +
                                "1.15.6" +
                                QByteArray::fromHex("1a0b"
                                                    "0a09") +
                                "assets/**";
    // Comparing hex forms makes a failing assertion show both byte strings readably.
    EXPECT_EQ(BundleConfigMessage().toHex(), expected.toHex());
}

TEST(AppBundle, FormatFollowsTheExtension) {
    // Only the file's own extension counts, in any case; a folder named .aab does not, and a path
    // without .aab or .zip is an Apk.
    EXPECT_EQ(FormatOfPath("/games/Spot it.aab"), TPackageFormat::Bundle);
    EXPECT_EQ(FormatOfPath("/games/SPOT.AAB"), TPackageFormat::Bundle);
    EXPECT_EQ(FormatOfPath("/games/Spot it.apk"), TPackageFormat::Apk);
    EXPECT_EQ(FormatOfPath("/games.aab/Spot it"), TPackageFormat::Apk);
    EXPECT_EQ(FormatExtension(TPackageFormat::Bundle), ".aab");
    // PathWithFormat replaces only the last extension of the file name, ignores dots in folder
    // names, and appends one when there is none.
    EXPECT_EQ(PathWithFormat("/g/Spot it.apk", TPackageFormat::Bundle), "/g/Spot it.aab");
    EXPECT_EQ(PathWithFormat("/g.v2/Spot.it.aab", TPackageFormat::Apk), "/g.v2/Spot.it.apk");
    EXPECT_EQ(FormatOfPath("/games/Spot it.ZIP"), TPackageFormat::Web);
    EXPECT_EQ(FormatExtension(TPackageFormat::Web), ".zip");
    EXPECT_EQ(PathWithFormat("/g/Spot.zip", TPackageFormat::Apk), "/g/Spot.apk");
    EXPECT_EQ(PathWithFormat("/g/Spot.apk", TPackageFormat::Web), "/g/Spot.zip");
    EXPECT_EQ(PathWithFormat("/g/Spot", TPackageFormat::Bundle), "/g/Spot.aab");
}

class Aapt2Search : public test::TempFolderTest {
protected:
    // Creates an aapt2 stub under sdk/build-tools/<version>, executable by its owner so that it
    // counts as a program.
    void tool(const QString& version) {
        const QString file = path("sdk/build-tools/" + version + "/aapt2");
        QDir().mkpath(QFileInfo(file).path());
        test::writeFile(file, "#!/bin/sh\n");
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ExeOwner);
    }
};

// The SDK's newest build tools win (versions compared as numbers); without an SDK, the one on
// the search path.
TEST_F(Aapt2Search, NewestBuildToolsOfTheSdkFirst) {
    tool("9.0.0");
    tool("30.0.3");
    // The newest version folder is skipped because it has no aapt2 in it.
    QDir().mkpath(path("sdk/build-tools/31.0.0")); // no aapt2 in it
    // 30.0.3 wins over 9.0.0, which would come first if the versions were compared as text.
    EXPECT_EQ(FindAapt2(path("sdk")), path("sdk/build-tools/30.0.3/aapt2"));
    EXPECT_EQ(FindAapt2(path("nothing here")), QStandardPaths::findExecutable("aapt2"));
    EXPECT_EQ(FindAapt2(QString()), QStandardPaths::findExecutable("aapt2"));
}
