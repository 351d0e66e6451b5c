/*
 * Builds one Android package by hand from the built template folder and checks it with the SDK
 * tools. SetUpTestSuite runs once and follows the publisher's steps. It lays out a work folder,
 * zips it, makes a new RSA key with keytool, aligns the zip to 4 bytes, and signs it into
 * game.apk. All of this happens in a temporary folder that every test of the suite reads. The
 * tests check the signature and alignment, the aapt badging lines and the resource table. The last
 * test patches the manifest at kVersionCodePosition and builds its own unsigned package to see
 * aapt read the new version code.
 */
#include "TemplateTestSupport.h"
#include "template/TemplateConstants.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <zip.h>

namespace quarmel::test {
namespace {

namespace tc = template_constants;

// Packs a folder the way the publisher does: files under assets/ stored, the rest deflated.
bool ZipFolder(const QString& folder, const QString& zipPath) {
    int error = 0;
    // ZIP_TRUNCATE replaces any file already at zipPath instead of adding to it.
    zip_t* archive = zip_open(zipPath.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    bool ok = true;
    // FilesBelow gives sorted relative paths with "/" separators, so entries get zip-style names
    // in a fixed order.
    for (const QString& name : FilesBelow(folder)) {
        const QByteArray path = (folder + name).toUtf8();
        // A length of -1 takes the file to its end; libzip reads it only when the archive is
        // closed.
        zip_source_t* source = zip_source_file(archive, path.constData(), 0, -1);
        const zip_int64_t index =
            source ? zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8)
                   : -1;
        // When adding fails, the source still belongs to the caller and is freed here; the loop
        // goes on so the remaining files are still packed.
        if (index < 0) {
            zip_source_free(source);
            ok = false;
            continue;
        }
        // Only stored entries can be read in place, and these are the ones zipalign pads; level 9
        // applies only to deflated entries.
        const bool stored = name.startsWith("assets/");
        // The call comes before "&& ok", so it still runs after an earlier failure, while that
        // failure is kept.
        ok = zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                      stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) == 0 &&
             ok;
    }
    if (zip_close(archive) != 0) {
        // A failed close leaves the archive open, and discarding it frees it without writing
        // zipPath.
        zip_discard(archive);
        return false;
    }
    return ok;
}

// Stops at the first failure; QFile::copy does not overwrite, so the destination is expected to be
// fresh.
bool CopyInto(const QString& source, const QString& destination) {
    for (const QString& name : FilesBelow(source)) {
        const QString target = destination + name;
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source + name, target))
            return false;
    }
    return true;
}

// A work folder laid out as the publisher lays it out, from the template as it stands.
QString MakeWorkFolder(const QTemporaryDir& dir, const QByteArray& manifest) {
    const QString work = dir.filePath("work/");
    const QString tpl = TemplateFolder();
    // The manifest comes from the caller so a test can patch it, and classes.dex is written
    // deciphered. An empty string tells the caller some step failed.
    if (!CopyInto(tpl + "assets/", work + "assets/") || !CopyInto(tpl + "res/", work + "res/") ||
        !QFile::copy(tpl + "resources.arsc", work + "resources.arsc") ||
        !WriteFile(work + "classes.dex", DecipheredClasses()) ||
        !WriteFile(work + "AndroidManifest.xml", manifest))
        return {};
    return work;
}

QByteArray Badging(const QString& apk) {
    const ProgramRun dump = RunProgram(QUARMEL_AAPT, {"dump", "badging", apk}, OutputApart);
    // On failure the error text stands in for the dump, so each contains check fails and its
    // message shows why.
    return (dump.exitCode == 0 ? dump.output : "aapt failed: " + dump.errors).toUtf8();
}

// One package made by hand from the template: packed, aligned and signed with a new key.
class TemplatePackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder lives until TearDownTestSuite, so every test sees the same signed package.
        fDir = std::make_unique<QTemporaryDir>();
        const QString work =
            MakeWorkFolder(*fDir, ReadFile(TemplateFolder() + "AndroidManifest.xml"));
        // An ASSERT here returns from SetUpTestSuite only, skipping the later build steps.
        ASSERT_FALSE(work.isEmpty());
        ASSERT_TRUE(ZipFolder(work, fDir->filePath("unsigned.apk")));
        const QString store = fDir->filePath("test.jks");
        ProgramRun step =
            RunProgram(QUARMEL_KEYTOOL,
                       {"-genkeypair", "-keystore", store, "-storepass", "secret12", "-keypass",
                        "secret12", "-alias", "test", "-keyalg", "RSA", "-keysize", "2048",
                        "-validity", "1000", "-dname", "CN=Quarmel Test", "-noprompt"},
                       OutputApart);
        ASSERT_EQ(step.exitCode, 0) << step.output.toStdString() << step.errors.toStdString();
        // Alignment comes before signing, because apksigner's signature covers the whole file and
        // realigning afterwards would break it.
        step =
            RunProgram(QUARMEL_ZIPALIGN,
                       {"-f", "4", fDir->filePath("unsigned.apk"), fDir->filePath("aligned.apk")},
                       OutputApart);
        ASSERT_EQ(step.exitCode, 0) << step.errors.toStdString();
        step = RunProgram(QUARMEL_APKSIGNER,
                          {"sign", "--ks", store, "--ks-pass", "pass:secret12", "--key-pass",
                           "pass:secret12", "--out", apk(), fDir->filePath("aligned.apk")},
                          OutputApart);
        ASSERT_EQ(step.exitCode, 0) << step.output.toStdString() << step.errors.toStdString();
    }
    static void TearDownTestSuite() { fDir.reset(); }
    static QString apk() { return fDir->filePath("game.apk"); }

    static std::unique_ptr<QTemporaryDir> fDir;
};
std::unique_ptr<QTemporaryDir> TemplatePackageTest::fDir;

TEST_F(TemplatePackageTest, IsSignedAndAligned) {
    const ProgramRun verify = RunProgram(QUARMEL_APKSIGNER, {"verify", apk()}, OutputApart);
    EXPECT_EQ(verify.exitCode, 0) << verify.output.toStdString() << verify.errors.toStdString();
    // With -c, zipalign only checks the 4-byte alignment of the signed file.
    const ProgramRun aligned = RunProgram(QUARMEL_ZIPALIGN, {"-c", "4", apk()}, OutputApart);
    EXPECT_EQ(aligned.exitCode, 0) << aligned.output.toStdString();
}

TEST_F(TemplatePackageTest, PhoneSeesNameVersionLabelAndActivity) {
    const QByteArray badging = Badging(apk());
    for (const char* line :
         {"package: name='com.kitzo.finddifference.template' versionCode='1' versionName='1.0'",
          "sdkVersion:'21'", "targetSdkVersion:'36'", "application-label:'Find the Differences'",
          "application-icon-160:'res/drawable/icon.png'",
          "launchable-activity: name='com.kitzo.finddifference.GameActivity'  label='Find the "
          "Differences!'"})
        EXPECT_TRUE(badging.contains(line)) << line << "\n" << badging.toStdString();
}

TEST_F(TemplatePackageTest, ResourceTableNamesOnlyTheIcon) {
    const ProgramRun dump =
        RunProgram(QUARMEL_AAPT, {"dump", "--values", "resources", apk()}, OutputApart);
    ASSERT_EQ(dump.exitCode, 0) << dump.errors.toStdString();
    EXPECT_TRUE(dump.output.contains("res/drawable/icon.png")) << dump.output.toStdString();
    // No density-qualified or -v4 variants of the icon may appear in the table.
    EXPECT_FALSE(dump.output.contains("drawable-mdpi")) << dump.output.toStdString();
    EXPECT_FALSE(dump.output.contains("-v4")) << dump.output.toStdString();
}

TEST_F(TemplatePackageTest, VersionCodeSitsAtTheGivenOffset) {
    QByteArray manifest = ReadFile(TemplateFolder() + "AndroidManifest.xml");
    // This overwrites the four bytes at the offset the publisher patches.
    manifest.replace(tc::kVersionCodePosition, 4, QByteArray::fromHex("02010000")); // 258
    QTemporaryDir dir;
    const QString work = MakeWorkFolder(dir, manifest);
    ASSERT_FALSE(work.isEmpty());
    // The package is neither aligned nor signed; aapt reads badging from it all the same.
    ASSERT_TRUE(ZipFolder(work, dir.filePath("changed.apk")));
    const QByteArray badging = Badging(dir.filePath("changed.apk"));
    EXPECT_TRUE(badging.contains("versionCode='258' versionName='1.0'")) << badging.toStdString();
}

} // namespace
} // namespace quarmel::test
