#include "publish/PackageEstimate.h"

#include "TestSupport.h"
#include "publish/AppBundle.h"
#include "util/Error.h"

#include <QFileInfo>
#include <QImage>

using namespace quarmel;

class PackageEstimating : public quarmel::test::TempFolderTest {
protected:
    QString picture(const QString& name, QSize size, const char* format) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString file = path(name);
        image.save(file, format);
        return file;
    }
};

TEST_F(PackageEstimating, CountsJpegsAsTheyAreWhenCompactAndLargerAsPng) {
    TDifferenceInfo pair;
    pair.caption = "Lake";
    pair.image1 = picture("a.jpg", {200, 100}, "JPEG");
    pair.image2 = path("missing.png"); // told by the checks before publishing, not here
    TDifferenceInfoPool pool;
    pool.put(&pair);
    const std::int64_t jpeg = QFileInfo(pair.image1).size();
    const PackageEstimate compact = EstimatePackage(pool, true);
    const PackageEstimate lossless = EstimatePackage(pool, false);
    EXPECT_EQ(lossless.bytes - compact.bytes,
              std::min<std::int64_t>(4 * jpeg, 200 * 100 * 3 - jpeg));
    EXPECT_TRUE(compact.warnings.isEmpty());
    EXPECT_TRUE(compact.summary.startsWith("The package will be about "))
        << compact.summary.toStdString();
}

TEST_F(PackageEstimating, WarnsAboutPicturesLargerThanPhonesShowAndNamesThePair) {
    TDifferenceInfo wide;
    wide.caption = "Panorama";
    wide.image1 = picture("wide.png", {4097, 2}, "PNG");
    wide.image2 = picture("fits.png", {4096, 2}, "PNG");
    TDifferenceInfoPool pool;
    pool.put(&wide);
    const QStringList warnings = EstimatePackage(pool, false).warnings;
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains("wide.png")) << warnings.first().toStdString();
    EXPECT_TRUE(warnings.first().contains("\"Panorama\""));
    EXPECT_TRUE(warnings.first().contains("4097 x 2"));
    EXPECT_EQ(QImage(wide.image1).width(), 4097); // never resized
}

// The budget is lowered to nothing here: every game then goes into asset packs. A game larger
// than Google Play installs is refused.
TEST_F(PackageEstimating, SaysWhenAssetPacksAreUsedAndRefusesWhatPlayCannotInstall) {
    TDifferenceInfo pair;
    pair.caption = "Huge";
    pair.image1 = picture("a.png", {20, 10}, "PNG");
    pair.image2 = picture("b.png", {20, 10}, "PNG");
    TDifferenceInfoPool pool;
    pool.put(&pair);
    const PackageEstimate small = EstimatePackage(pool, false);
    EXPECT_FALSE(small.assetPacks);
    EXPECT_EQ(small.playDownloadBytes, small.bytes);
    EXPECT_TRUE(small.summary.contains("From Google Play")) << small.summary.toStdString();
    EXPECT_NO_THROW(RequireSizeForPlay(small));
    qputenv("QUARMEL_BASE_MODULE_BUDGET", "0");
    const PackageEstimate packed = EstimatePackage(pool, false);
    qunsetenv("QUARMEL_BASE_MODULE_BUDGET");
    EXPECT_TRUE(packed.assetPacks);
    EXPECT_TRUE(packed.summary.contains("asset packs")) << packed.summary.toStdString();
    PackageEstimate tooLarge = packed;
    tooLarge.bytes = PlayGameBytes;
    EXPECT_NO_THROW(RequireSizeForPlay(tooLarge));
    tooLarge.bytes = PlayGameBytes + 1;
    try {
        RequireSizeForPlay(tooLarge);
        ADD_FAILURE() << "not refused";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains("4 GB")) << error.message().toStdString();
    }
}

TEST(PackageSizeWarning, NamesTheLimitPassedAndTheCompactSetting) {
    constexpr std::int64_t MB = 1024 * 1024;
    const struct {
        std::int64_t bytes;
        bool compact;
        const char* says; // nullptr: no warning
    } cases[] = {
        {150 * MB, false, nullptr},
        {150 * MB + 1, false, "Compact (JPEG)"},
        {200 * MB, false, "hesitate"},
        {500 * MB, true, "already compact"},
        {501 * MB, false, "Compact (JPEG)"},
        {4'000'000'001, false, "4 GB Google Play installs"},
        {4'000'000'001, true, "already compact"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const QStringList warnings = PackageSizeWarnings(c.bytes, c.compact);
        if (!c.says) {
            EXPECT_TRUE(warnings.isEmpty());
            continue;
        }
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings.first().contains(c.says)) << warnings.first().toStdString();
    }
}
