#include "publish/PackageEstimate.h"

#include "TestSupport.h"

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
        {501 * MB, false, "500 MB Google Play accepts"},
        {501 * MB, true, "already compact"},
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
