/*
 * Drives TFindDifferencePublish in-process to build Android packages and app bundles from small
 * generated pictures, then judges the results with Android's own tools (apksigner, zipalign, aapt,
 * aapt2, jarsigner) and by reading the archive entries with libzip. One key store is made for the
 * whole suite in SetUpTestSuite, and fill gives each publisher that key with fixed names and
 * versions that the checks expect back. Other tests cover refusals made before any work starts,
 * failures that leave no work folder, TWorkFolder's locks and stale removal, and a template that
 * was tampered with.
 */
#include "ProgramRun.h"
#include "TestEnvironment.h"
#include "TestSupport.h"
#include "lang/LangStrings.h"
#include "model/XmlHelper.h"
#include "publish/FindDifferencePublish.h"
#include "publish/PackageArchive.h"
#include "publish/PublishChecks.h"
#include "publish/WorkFolder.h"
#include "settings/GameLook.h"
#include "tools/KeyTool.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <optional>
#include <zip.h>

using namespace quarmel;
using quarmel::test::ProgramRun;
using quarmel::test::readFile;
using quarmel::test::RunProgram;

namespace {

// One archive entry's bytes and its libzip compression method, such as ZIP_CM_STORE or
// ZIP_CM_DEFLATE.
struct Entry {
    QByteArray data;
    int method;
};

// The entries of a ZIP archive by name.
std::map<QString, Entry> readArchive(const QString& path) {
    // An archive that cannot be opened gives an empty map, so a later at() throws and fails the
    // test.
    std::map<QString, Entry> entries;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        // The buffer is sized by the uncompressed size, which zip_fread fills with the
        // decompressed bytes.
        QByteArray data(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        entries[QString::fromUtf8(stat.name)] = {data, stat.comp_method};
    }
    zip_close(archive);
    return entries;
}

// What Android's own tools check of every package: signature, alignment, manifest.
void expectAndroidAccepts(const QString& dest) {
    const ProgramRun verify =
        RunProgram("apksigner", {"verify", "--verbose", "--min-sdk-version", "21", dest});
    EXPECT_EQ(verify.exitCode, 0) << verify.output.toStdString();
    for (const char* scheme :
         {"v1 scheme (JAR signing): true", "v2 scheme (APK Signature Scheme v2): true",
          "v3 scheme (APK Signature Scheme v3): true"})
        EXPECT_TRUE(verify.output.contains(scheme)) << scheme;
    // zipalign -c checks 4-byte alignment of stored entries, with -p also page alignment of shared
    // libraries.
    const ProgramRun aligned = RunProgram("zipalign", {"-c", "-v", "-p", "4", dest});
    EXPECT_EQ(aligned.exitCode, 0) << aligned.output.toStdString();
    // resources.arsc must be stored and aligned.
    EXPECT_TRUE(aligned.output.contains("resources.arsc (OK)")) << aligned.output.toStdString();
    const ProgramRun badging = RunProgram("aapt", {"dump", "badging", dest});
    // The package name is fill's prefix with its space removed, followed by its package name, and
    // the version code 258 and name 2.5 come from fill unchanged.
    EXPECT_TRUE(badging.output.contains("package: name='com.mycompany.spotit' versionCode='258' "
                                        "versionName='2.5'"))
        << badging.output.toStdString();
    EXPECT_TRUE(badging.output.contains("targetSdkVersion:'36'")) << badging.output.toStdString();
    const ProgramRun tree = RunProgram("aapt", {"dump", "xmltree", dest, "AndroidManifest.xml"});
    // android:exported must be a boolean set to true, and appCategory must hold 0, the first
    // category value.
    EXPECT_TRUE(tree.output.contains("A: android:exported(0x01010010)=(type 0x12)0xffffffff"))
        << tree.output.toStdString();
    EXPECT_TRUE(tree.output.contains("A: android:appCategory(0x01010545)=(type 0x10)0x0"))
        << tree.output.toStdString();
    // aapt shows quotation marks with a backslash before them.
    EXPECT_TRUE(badging.output.contains("application-label:'Spot \\\"it\\\" & more'"))
        << badging.output.toStdString();
}

// The private folder of a publisher's last publish, which holds its content folder.
QString privateFolderOf(const TPublish& publisher) {
    // workFolder() is the content folder inside the private folder; cleanPath drops its trailing
    // slash, so absolutePath gives the parent, for example .../P/C/ gives .../P.
    return QFileInfo(QDir::cleanPath(publisher.workFolder())).absolutePath();
}

} // namespace

// One key store for every publish of the test program.
class Publishing : public quarmel::test::TempFolderTest {
protected:
    // The key is created once for every test, and its temporary folder is deleted with it in
    // TearDownTestSuite.
    static void SetUpTestSuite() {
        fKeys = new QTemporaryDir;
        TKeyTool tool;
        tool.SetKeyPath(fKeys->filePath("My Key.jks"));
        tool.SetKeyPassword("s3cret pass");
        tool.SetCreatorName("Test Maker");
        tool.CreateKey();
    }
    static void TearDownTestSuite() { delete fKeys; }

    void SetUp() override {
        // roundSeconds and pairsAddedPerRound come back as totalTime 90 and imageAddNumber 3 in
        // images.xml.
        fLook.roundSeconds = 90;
        fLook.pairsAddedPerRound = 3;
        fLook.staticAdLink = "https://example.com/ad";
        // The exit text ends with ]]>, so writing it into CDATA must split the section, as the
        // language check below expects.
        fLook.exitText = "Quitter]]>";
        fLook.scoreText = "Points : $";
    }

    // The picture is saved in the given format whatever the file's extension, so g1.gif below
    // really holds a PNG.
    QString picture(const QString& name, QSize size, const char* format) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        image.setPixelColor(3, 4, Qt::yellow);
        const QString file = path(name);
        image.save(file, format);
        return file;
    }

    TDifferenceInfo pair(const QString& caption, const QString& left, const QString& right) {
        TDifferenceInfo p;
        p.caption = caption;
        p.image1 = left;
        p.image2 = right;
        return p;
    }

    // The app name holds quotation marks and an ampersand, the package prefix a space, and the key
    // alias a space, so the checks see how each is escaped or cleaned.
    void fill(TPublish& publisher, const QString& dest) {
        TPublishInfo& info = publisher.publishInfo();
        info.storeFile = fKeys->filePath("My Key.jks");
        info.storePassword = "s3cret pass";
        info.keyName = "my key";
        info.keyPassword = "s3cret pass";
        info.appName = "Spot \"it\" & more";
        info.destPath = dest;
        info.packagePrefix = "com.my company";
        info.packageName = "spotit";
        info.versionCode = 258;
        info.versionName = "2.5";
    }

    static QTemporaryDir* fKeys;
    GameLook fLook; // the game's look
};

// The suite's key folder, made in SetUpTestSuite and deleted in TearDownTestSuite.
QTemporaryDir* Publishing::fKeys = nullptr;

TEST_F(Publishing, MakesASignedAlignedPackageAndroidAccepts) {
    // The caption holds angle brackets to check how images.xml escapes it.
    TDifferenceInfo first = pair("Kitchen <1>", picture("k1.jpg", {320, 240}, "JPEG"),
                                 picture("k2.png", {320, 240}, "PNG"));
    // A difference is given as two corners and stored as a rectangle: 120,80 and 40,20 give left
    // 40, top 20, width 80 and height 60.
    first.addDifference({120, 80, 40, 20});
    first.addDifference({5, 6, 15, 26});
    TDifferenceInfo second =
        pair("Garden", picture("g1.gif", {200, 150}, "PNG"), picture("g2.png", {200, 150}, "PNG"));
    TDifferenceInfoPool pool;
    pool.put(&first);
    pool.put(&second);
    // A copy to prove that publishing leaves the pair unchanged.
    const TDifferenceInfo before = first;

    QStringList progress;
    QString privateFolder;
    QFile::Permissions permissions;
    TFindDifferencePublish* running = nullptr;
    // The private folder exists only while the publish runs, so the progress handler records it
    // and its permissions each time it is called; running is set after construction because the
    // handler needs the publisher.
    TFindDifferencePublish publisher(pool, fLook, {}, [&](const QString& line) {
        progress << line;
        privateFolder = privateFolderOf(*running);
        permissions = QFileInfo(privateFolder).permissions();
    });
    running = &publisher;
    const QString dest = path("out/new folder/Spot it.apk");
    fill(publisher, dest);
    // The destination's folders do not exist yet, so the publish must make them, and it returns
    // the path it wrote.
    ASSERT_EQ(publisher.PublishApplication(0, QString()), dest);
    EXPECT_EQ(first, before);
    EXPECT_FALSE(QFileInfo::exists(publisher.workFolder()));
    EXPECT_FALSE(QFileInfo::exists(privateFolder));
    // Six progress lines reach the handler in this publish.
    EXPECT_EQ(progress.size(), 6);
    // The work was done in a folder of this user's alone, under a name nobody could foresee.
    EXPECT_TRUE(ExtractFileName(privateFolder).startsWith("quarmel-publish-"))
        << privateFolder.toStdString();
    // Permissions for the owner alone, 0700.
    EXPECT_EQ(permissions, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                               QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);

    expectAndroidAccepts(dest);

    const auto entries = readArchive(dest);
    // Assets and resources.arsc are stored uncompressed, while code and manifest are deflated.
    for (const char* stored : {"assets/images.xml", "assets/language.xml",
                               "assets/pairs1_image1.png", "assets/bg.ogg", "resources.arsc"})
        EXPECT_EQ(entries.at(stored).method, ZIP_CM_STORE) << stored;
    for (const char* deflated : {"classes.dex", "AndroidManifest.xml"})
        EXPECT_EQ(entries.at(deflated).method, ZIP_CM_DEFLATE) << deflated;
    // The template's classes_reg.dex must not reach the package.
    EXPECT_EQ(entries.count("classes_reg.dex"), 0u);

    // The JPEG source was converted to PNG at its own size.
    const QImage left = QImage::fromData(entries.at("assets/pairs1_image1.png").data, "PNG");
    EXPECT_EQ(left.size(), QSize(320, 240));
    EXPECT_EQ(QImage::fromData(entries.at("assets/pairs2_image1.png").data, "PNG").size(),
              QSize(200, 150));

    const QByteArray images = entries.at("assets/images.xml").data;
    // The look's values appear in images.xml as CDATA, with publishId and adUrl empty.
    EXPECT_TRUE(images.contains("<config><publishId><![CDATA[]]></publishId><adUrl><![CDATA[]]>"
                                "</adUrl><totalTime><![CDATA[90]]></totalTime>"))
        << images.data();
    EXPECT_TRUE(images.contains("<imageAddNumber><![CDATA[3]]></imageAddNumber>"));
    // In the attribute only the opening angle bracket is escaped, and both differences appear as
    // normalised rectangles.
    EXPECT_TRUE(images.contains(
        "<pairs caption=\"Kitchen &lt;1>\" member1=\"pairs1_image1.png\" "
        "member2=\"pairs1_image2.png\"><differences><difference left=\"40\" top=\"20\" "
        "width=\"80\" height=\"60\"/><difference left=\"5\" top=\"6\" width=\"10\" "
        "height=\"20\"/></differences></pairs><pairs caption=\"Garden\""))
        << images.data();
    const QByteArray language = entries.at("assets/language.xml").data;
    // Quitter]]> is written as two CDATA sections, the first ending before the final > and the
    // second holding it alone.
    EXPECT_TRUE(language.contains("<international><usedTime><![CDATA[]]></usedTime><exit>"
                                  "<![CDATA[Quitter]]]]><![CDATA[>]]></exit>"))
        << language.data();
    EXPECT_TRUE(language.contains("<allPlayed><![CDATA[]]></allPlayed><score><![CDATA[Points : $]]>"
                                  "</score><continueRound><![CDATA[]]></continueRound>"
                                  "</international>"))
        << language.data();
}

TEST_F(Publishing, CompactPicturesAreJpegsAndTheStepsAreReportedInOrder) {
    // A JPEG source is packed byte for byte, while a PNG source with transparency is converted.
    const QString photo = picture("photo.jpg", {320, 240}, "JPEG");
    QImage clear(64, 48, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    clear.setPixelColor(1, 1, Qt::black);
    const QString drawn = path("drawn.png");
    clear.save(drawn, "PNG");
    TDifferenceInfo only = pair("Photo", photo, drawn);
    TDifferenceInfoPool pool;
    pool.put(&only);

    TFindDifferencePublish publisher(pool, fLook, {});
    std::vector<PublishProgress> steps;
    publisher.setProgressHandler([&](const PublishProgress& step) { steps.push_back(step); });
    const QString dest = path("compact.apk");
    fill(publisher, dest);
    // compactPictures packs every picture as a JPEG.
    publisher.publishInfo().compactPictures = true;
    publisher.PublishApplication(0, QString());
    expectAndroidAccepts(dest);

    const auto entries = readArchive(dest);
    EXPECT_EQ(entries.at("assets/pairs1_image1.jpg").data, readFile(photo));
    EXPECT_EQ(entries.at("assets/pairs1_image1.jpg").method, ZIP_CM_STORE);
    // The transparent PNG was flattened; pixel 40,30 was transparent in the source.
    const QImage flattened = QImage::fromData(entries.at("assets/pairs1_image2.jpg").data, "JPEG");
    ASSERT_EQ(flattened.size(), QSize(64, 48));
    EXPECT_GT(qGray(flattened.pixel(40, 30)), 245); // transparency laid on white
    EXPECT_EQ(entries.count("assets/pairs1_image1.png") + entries.count("assets/pairs1_image2.png"),
              0u);
    EXPECT_TRUE(entries.at("assets/images.xml")
                    .data.contains("member1=\"pairs1_image1.jpg\" member2=\"pairs1_image2.jpg\""));

    // Pictures one by one up to all of them, then packing, then signing.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps.back().step, PublishStep::Signing);
    EXPECT_EQ(steps.at(steps.size() - 2).step, PublishStep::Packing);
    const PublishProgress& lastPicture = steps.at(steps.size() - 3);
    EXPECT_EQ(lastPicture.step, PublishStep::Pictures);
    // Two pictures, so the last picture step reports 2 of 2.
    EXPECT_EQ(lastPicture.done, 2u);
    EXPECT_EQ(lastPicture.total, 2u);
}

// The bundle is proved the way the store uses it: a universal package is made from its modules
// (each module's manifest and code to the top, its resource table back to the binary form, the
// asset packs' assets fused into the base), signed, and must be the same game. With the base
// module's budget at nothing, the pair pictures go into install-time asset packs.
class BundleLayouts : public Publishing, public ::testing::WithParamInterface<bool> {};

TEST_P(BundleLayouts, MakesAnAppBundleTheStoreCanTurnIntoTheGame) {
    // When true, the base module's budget is zero, so the pair pictures must move to asset packs.
    const bool packs = GetParam();
    TDifferenceInfo first = pair("Kitchen", picture("k1.jpg", {320, 240}, "JPEG"),
                                 picture("k2.png", {320, 240}, "PNG"));
    first.addDifference({120, 80, 40, 20});
    TDifferenceInfo second =
        pair("Garden", picture("g1.png", {320, 240}, "PNG"), picture("g2.png", {320, 240}, "PNG"));
    TDifferenceInfoPool pool;
    pool.put(&first);
    pool.put(&second);
    TFindDifferencePublish publisher(pool, fLook, {});
    const QString dest = path("out/Spot it.aab");
    fill(publisher, dest);
    publisher.publishInfo().format = TPackageFormat::Bundle;
    // FindAapt2 with no given path searches for the tool; an empty result stops the test.
    publisher.publishInfo().aapt2 = FindAapt2(QString());
    if (packs)
        publisher.publishInfo().baseModuleBudget = 0;
    ASSERT_FALSE(publisher.publishInfo().aapt2.isEmpty());
    ASSERT_EQ(publisher.PublishApplication(0, QString()), dest);
    EXPECT_FALSE(QFileInfo::exists(publisher.workFolder()));

    const ProgramRun jar = RunProgram("jarsigner", {"-verify", "-verbose", dest});
    EXPECT_EQ(jar.exitCode, 0) << jar.output.toStdString();
    EXPECT_TRUE(jar.output.contains("jar verified.")) << jar.output.toStdString();

    const auto bundle = readArchive(dest);
    // The bundle's configuration is exactly the message the program produces.
    EXPECT_EQ(bundle.at("BundleConfig.pb").data, BundleConfigMessage());
    EXPECT_TRUE(BundleConfigMessage().contains("1.18.1"));
    for (const char* entry : {"base/manifest/AndroidManifest.xml", "base/resources.pb",
                              "base/dex/classes.dex", "base/res/drawable/icon.png"})
        EXPECT_EQ(bundle.count(entry), 1u) << entry;
    // Nothing but the template's own top files goes to root/.
    for (const auto& [name, entry] : bundle)
        EXPECT_FALSE(name.startsWith("base/root/")) << name.toStdString();
    // With packs, the first pair's picture lives in a module named pairs1 and not in base.
    const QString pack = "pairs1/assets/pairs1_image1.png";
    EXPECT_EQ(bundle.count(pack), packs ? 1u : 0u);
    EXPECT_EQ(bundle.count("base/assets/pairs1_image1.png"), packs ? 0u : 1u);

    const QString aapt2 = publisher.publishInfo().aapt2;
    if (packs) {
        // The pack's manifest, read back by aapt2 from a module of its own.
        const QString module = path("pack.apk");
        const QString manifest = path("pack/AndroidManifest.xml");
        QDir().mkpath(path("pack"));
        quarmel::test::writeFile(manifest, bundle.at("pairs1/manifest/AndroidManifest.xml").data);
        ASSERT_TRUE(PackFolder(path("pack"), module));
        const ProgramRun tree =
            RunProgram(aapt2, {"dump", "xmltree", "--file", "AndroidManifest.xml", module});
        for (const char* line :
             {"package=\"com.mycompany.spotit\"", "split=\"pairs1\"", "type=\"asset-pack\"",
              "E: http://schemas.android.com/apk/distribution:install-time", "include=\"true\""})
            EXPECT_TRUE(tree.output.contains(line)) << line << "\n" << tree.output.toStdString();
    }

    // The universal package, as the store's tool would make it.
    const QString universal = path("universal/");
    // Builds the universal package from the bundle: base/dex/classes.dex becomes classes.dex,
    // base/assets/index.html becomes assets/index.html, pairs1/assets/pairs1_image1.png becomes
    // assets/pairs1_image1.png, and pairs1's manifest is skipped.
    for (const auto& [name, entry] : bundle) {
        const qsizetype slash = name.indexOf('/');
        // Folder entries and top-level names without a module are skipped.
        if (slash < 0 || name.endsWith('/'))
            continue;
        const QString module = name.left(slash);
        QString inPackage = name.mid(slash + 1);
        if (module != "base" && !inPackage.startsWith("assets/"))
            continue; // an asset pack gives its assets alone
        for (const char* top : {"manifest/", "dex/", "root/"})
            if (inPackage.startsWith(top))
                inPackage = inPackage.mid(qsizetype(strlen(top)));
        // A name already written would mean two modules give the same file.
        ASSERT_FALSE(QFileInfo::exists(universal + inPackage)) << inPackage.toStdString();
        QDir().mkpath(QFileInfo(universal + inPackage).path());
        quarmel::test::writeFile(universal + inPackage, entry.data);
    }
    const QString proto = path("proto.apk");
    ASSERT_TRUE(PackFolder(universal, proto));
    // aapt2 turns the bundle's proto resources into the binary form a package needs.
    const ProgramRun binary = RunProgram(
        aapt2, {"convert", "--output-format", "binary", "-o", path("binary.apk"), proto});
    ASSERT_EQ(binary.exitCode, 0) << binary.output.toStdString();
    // The package is aligned before signing, since apksigner's v2 and v3 signatures cover the
    // aligned file.
    const ProgramRun aligned =
        RunProgram("zipalign", {"-f", "-p", "4", path("binary.apk"), path("universal.apk")});
    ASSERT_EQ(aligned.exitCode, 0) << aligned.output.toStdString();
    const ProgramRun sign = RunProgram(
        "apksigner", {"sign", "--ks", fKeys->filePath("My Key.jks"), "--ks-pass",
                      "pass:s3cret pass", "--ks-key-alias", "my key", path("universal.apk")});
    ASSERT_EQ(sign.exitCode, 0) << sign.output.toStdString();
    const ProgramRun verify =
        RunProgram("apksigner", {"verify", "-v", "--min-sdk-version", "21", path("universal.apk")});
    EXPECT_EQ(verify.exitCode, 0) << verify.output.toStdString();
    const ProgramRun badging = RunProgram("aapt", {"dump", "badging", path("universal.apk")});
    for (const char* line : {"package: name='com.mycompany.spotit' versionCode='258' "
                             "versionName='2.5'",
                             "targetSdkVersion:'36'", "application-label:'Spot \\\"it\\\" & more'"})
        EXPECT_TRUE(badging.output.contains(line)) << line << "\n" << badging.output.toStdString();
    const ProgramRun tree =
        RunProgram("aapt", {"dump", "xmltree", path("universal.apk"), "AndroidManifest.xml"});
    EXPECT_TRUE(tree.output.contains("A: android:appCategory(0x01010545)=(type 0x10)0x0"))
        << tree.output.toStdString();

    const auto game = readArchive(path("universal.apk"));
    for (const char* entry :
         {"classes.dex", "assets/index.html", "assets/images.xml", "assets/language.xml",
          "assets/pairs1_image1.png", "assets/pairs1_image2.png", "assets/pairs2_image1.png",
          "assets/pairs2_image2.png", "assets/bg.ogg", "assets/win.ogg",
          "assets/res/drawable-mdpi/flag.png", "assets/res/drawable-mdpi/welcomebg.jpg",
          "res/drawable/icon.png"})
        EXPECT_EQ(game.count(entry), 1u) << entry;
    // The picture must be listed once, so the pack's copy and the base's did not both arrive.
    const ProgramRun list = RunProgram("aapt", {"list", path("universal.apk")});
    EXPECT_EQ(list.output.count("assets/pairs1_image1.png"), 1) << list.output.toStdString();
    EXPECT_TRUE(game.at("assets/images.xml").data.contains("member1=\"pairs1_image1.png\""));
}

INSTANTIATE_TEST_SUITE_P(BaseOnlyAndAssetPacks, BundleLayouts, ::testing::Bool());

TEST_F(Publishing, FailuresCarryTheirMessageAndLeaveNoWorkFolder) {
    // A pair without a right picture, refused as pair 1 before any work.
    TDifferenceInfo missing = pair("Empty", picture("a.png", {64, 64}, "PNG"), QString());
    TDifferenceInfoPool pool;
    pool.put(&missing);
    TFindDifferencePublish publisher(pool, fLook, {});
    const QString dest = path("out/game.apk");
    fill(publisher, dest);
    const auto failure = [&] {
        try {
            publisher.PublishApplication(0, QString());
        } catch (const Error& error) {
            return error.message();
        }
        return QString();
    };
    // The pair is named before any work starts.
    EXPECT_EQ(failure(), LangText(Text::NoRightPicture, 1, "Empty"));
    // An empty work folder shows the publish stopped before making one.
    EXPECT_TRUE(publisher.workFolder().isEmpty());

    // A damaged picture is refused, not packed.
    quarmel::test::writeFile(path("broken.png"), "\x89PNG\r\n\x1a\n truncated");
    missing.image2 = path("broken.png");
    const QString damaged = failure();
    EXPECT_EQ(damaged,
              LangText(Text::PairNotPublishable, "Empty",
                       LangText(Text::CannotOpenFile, path("broken.png"), "the data end early")));
    // The private folder is removed after a failure during the work.
    EXPECT_FALSE(QFileInfo::exists(privateFolderOf(publisher)));

    // A wrong key password: the signer's own words reach the user.
    missing.image2 = picture("b.png", {64, 64}, "PNG");
    // A wrong key password fails at signing, and the message carries the signer's own words.
    publisher.publishInfo().keyPassword = "wrong";
    const QString signing = failure();
    EXPECT_TRUE(signing.contains("jarsigner")) << signing.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dest));
    EXPECT_FALSE(QFileInfo::exists(privateFolderOf(publisher)));

    // Kept when asked, for inspection, and named.
    publisher.publishInfo().keepWorkFolder = true;
    const QString message = failure();
    const QString folder = privateFolderOf(publisher) + '/';
    EXPECT_TRUE(message.endsWith(LangText(Text::WorkFolderKept, folder))) << message.toStdString();
    // The template's code was copied before signing failed; the kept folder is removed at the end.
    EXPECT_TRUE(QFileInfo::exists(publisher.workFolder() + "classes.dex"));
    DeleteFolderTree(folder);
}

TEST_F(Publishing, TheProjectAndTheDestinationAreCheckedBeforeAnyWork) {
    TDifferenceInfo unmarked =
        pair("Plain", picture("a.png", {64, 64}, "PNG"), picture("b.png", {64, 64}, "PNG"));
    const QString gone = path("gone.png");
    // Each case gives pairs, a destination and the exact message the publish must refuse with.
    const struct {
        std::vector<TDifferenceInfo> pairs;
        QString dest;
        QString message;
    } cases[] = {
        {{}, path("out/game.apk"), LangText(Text::NoPairs)},
        {{pair("Left out", QString(), gone)},
         path("out/game.apk"),
         LangText(Text::NoLeftPicture, 1, "Left out")},
        {{unmarked, pair("Lost", gone, gone)},
         path("out/game.apk"),
         LangText(Text::LeftPictureGone, 2, "Lost", gone)},
        {{unmarked},
         folder(),
         LangText(Text::DestinationRefused, folder(), LangText(Text::DestinationIsFolder))},
        {{unmarked},
         "/proc/no such folder/game.apk",
         LangText(Text::DestinationRefused, "/proc/no such folder/game.apk",
                  LangText(Text::FolderNotMade))},
        {{unmarked},
         path("bad\uFFFDname/game.apk"),
         LangText(Text::DestinationRefused, path("bad\uFFFDname/game.apk"),
                  LangText(Text::NameNotSystemText))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        TDifferenceInfoPool pool;
        for (const TDifferenceInfo& p : c.pairs)
            pool.put(&p);
        TFindDifferencePublish publisher(pool, fLook, {});
        fill(publisher, c.dest);
        try {
            publisher.PublishApplication(0, QString());
            ADD_FAILURE() << "published";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), c.message);
        }
        // No case may create a work folder before it refuses.
        EXPECT_TRUE(publisher.workFolder().isEmpty());
    }
    // A pair without differences is published, and warned about.
    TDifferenceInfoPool pool;
    pool.put(&unmarked);
    // CheckPairs lets a pair without differences pass, with a warning that names it as pair 1.
    EXPECT_EQ(CheckPairs(pool).warnings, QStringList{LangText(Text::NoDifferences, 1, "Plain")});
}

// The package is packed outside the content: a package named like one of the content's files
// takes nothing away from it.
TEST_F(Publishing, APackageNamedLikeContentIsWhole) {
    TDifferenceInfo only =
        pair("One", picture("a.png", {64, 64}, "PNG"), picture("b.png", {64, 64}, "PNG"));
    only.addDifference({1, 1, 9, 9});
    TDifferenceInfoPool pool;
    pool.put(&only);
    // The destination takes each content file's name in turn, in out/, and the package must still
    // hold all three.
    for (const char* name : {"classes.dex", "AndroidManifest.xml", "resources.arsc"}) {
        TFindDifferencePublish publisher(pool, fLook, {});
        const QString dest = path(QString("out/%1").arg(name));
        fill(publisher, dest);
        publisher.PublishApplication(0, QString());
        const auto entries = readArchive(dest);
        for (const char* entry : {"classes.dex", "AndroidManifest.xml", "resources.arsc"})
            EXPECT_EQ(entries.count(entry), 1u) << name << " lacks " << entry;
        const ProgramRun verify = RunProgram("apksigner", {"verify", dest});
        EXPECT_EQ(verify.exitCode, 0) << verify.output.toStdString();
    }
}

// Work folders: private, never shared by two publishes, and those of killed publishes removed
// by the next one, while those still in use or kept for inspection stay.
TEST_F(Publishing, WorkFoldersAreApartAndLeftOversAreRemoved) {
    const QString parent = folder();
    // optional lets each folder be destroyed at a chosen point with reset.
    std::optional<TWorkFolder> running(std::in_place, parent);
    TWorkFolder other(parent);
    EXPECT_NE(running->path(), other.path());
    std::optional<TWorkFolder> kept(std::in_place, parent);
    // keep() lets the folder outlive its owner.
    kept->keep();
    const QString keptPath = kept->path();
    kept.reset();

    // A publish that was killed: its lock names a process that is gone.
    std::optional<TWorkFolder> killed(std::in_place, parent);
    const QString killedPath = killed->path();
    // The killed folder is made kept so its destruction leaves it, then its kept marker is removed
    // so only the lock decides its fate.
    killed->keep();
    killed.reset();
    QFile::remove(killedPath + "kept");
    QProcess gone;
    gone.start("true");
    gone.waitForStarted();
    const qint64 goneId = gone.processId();
    gone.waitForFinished();
    // The running folder's lock is copied with its first line replaced by the finished process's
    // id, so the lock names a process that is gone.
    QByteArray lock = readFile(running->path() + "in-use.lock");
    lock.replace(0, lock.indexOf('\n'), QByteArray::number(goneId));
    quarmel::test::writeFile(killedPath + "in-use.lock", lock);

    // Only the folder whose lock names a gone process is removed; running, other and kept stay.
    TWorkFolder::RemoveStale(parent);
    EXPECT_FALSE(QFileInfo::exists(killedPath));
    EXPECT_TRUE(QFileInfo::exists(running->path()));
    EXPECT_TRUE(QFileInfo::exists(other.path()));
    EXPECT_TRUE(QFileInfo::exists(keptPath));
    const QString runningPath = running->path();
    // Destroying a folder that was not kept removes it.
    running.reset();
    EXPECT_FALSE(QFileInfo::exists(runningPath));
}

TEST_F(Publishing, ATamperedTemplateIsRefusedBeforeAnythingIsCopied) {
    const QString program = path("program/");
    ASSERT_TRUE(CopyFolderTree(ProgramFolder() + "Resources", program + "Resources"));
    // One bit of the template's classes_reg.dex is flipped in a copy of the program's resources.
    const QString code = program + "Resources/ReraZerorazodoDuRaz/classes_reg.dex";
    QByteArray bytes = readFile(code);
    bytes[100] = static_cast<char>(bytes[100] ^ 1);
    quarmel::test::writeFile(code, bytes);
    // The program folder points at the copy while the scope lasts.
    const quarmel::test::ProgramFolderScope programFolder(program);
    TDifferenceInfo only =
        pair("One", picture("a.png", {64, 64}, "PNG"), picture("b.png", {64, 64}, "PNG"));
    TDifferenceInfoPool pool;
    pool.put(&only);
    TFindDifferencePublish publisher(pool, fLook, {});
    fill(publisher, path("out/game.apk"));
    try {
        publisher.PublishApplication(0, QString());
        ADD_FAILURE() << "published from a damaged template";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), LangText(Text::TemplateDamaged));
    }
    // The damage is found before a private folder is made.
    EXPECT_FALSE(QFileInfo::exists(privateFolderOf(publisher)));
}
