#include "TestSupport.h"
#include "model/ProjectFile.h"
#include "publish/PictureCodec.h"
#include "util/AppUtils.h"

#include <QFileInfo>
#include <QRect>

using namespace quarmel;

namespace {

QString installedDemo() {
    return ProgramFolder() + "demo/";
}

QRect normalised(const Rect& rect) {
    return QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1)).normalized();
}

} // namespace

class DemoProject : public quarmel::test::TempFolderTest {};

// The demo folder may be installed anywhere: its pictures are found beside demo.xml.
TEST_F(DemoProject, LoadsFromACopyInAnotherFolder) {
    const QString copy = folder() + "elsewhere/my demo/";
    ASSERT_TRUE(CopyFolderTree(installedDemo(), copy));
    const ProjectData project = ReadProjectFile(copy + "demo.xml");
    EXPECT_EQ(project.settings.ApplicationName, "Demo game");
    ASSERT_GE(project.pairs.size(), 3u);
    for (const TDifferenceInfo& pair : project.pairs) {
        SCOPED_TRACE(pair.caption.toStdString());
        EXPECT_FALSE(pair.caption.isEmpty());
        for (const QString& picture : {pair.image1, pair.image2}) {
            EXPECT_EQ(ExtractFilePath(picture), copy);
            EXPECT_TRUE(QFileInfo(picture).isFile()) << picture.toStdString();
        }
        const PictureSize size = ProbePictureSize(pair.image1);
        EXPECT_EQ(ProbePictureSize(pair.image2), size);
        EXPECT_GE(size.width, 800);
        EXPECT_GE(size.height, 480);
        EXPECT_GE(pair.differenceCount(), 5);
        EXPECT_LE(pair.differenceCount(), 7);
        for (const Rect& rect : pair.differences()) {
            const QRect area = normalised(rect);
            EXPECT_FALSE(area.isEmpty());
            EXPECT_TRUE(QRect(0, 0, size.width, size.height).contains(area))
                << rect.Left << "," << rect.Top;
        }
    }
}

// A fair puzzle: every marked place really differs, and nothing differs outside the marks.
// JPEG codes pixels in blocks of up to 16 by 16 and smooths colour across one more pixel, so a
// change may show up to 17 pixels beyond what it touched; farther out the pictures are equal.
TEST_F(DemoProject, PicturesDifferInEveryMarkedPlaceAndNowhereElse) {
    constexpr int JpegReach = 17;
    constexpr int Visible = 64; // a channel difference no player can miss
    const ProjectData project = ReadProjectFile(installedDemo() + "demo.xml");
    for (const TDifferenceInfo& pair : project.pairs) {
        SCOPED_TRACE(pair.caption.toStdString());
        const Picture left = DecodePicture(pair.image1);
        const Picture right = DecodePicture(pair.image2);
        ASSERT_EQ(left.rgba.size(), right.rgba.size());
        std::vector<int> strongest(pair.differences().size(), 0);
        int unmarked = 0;
        for (int y = 0; y < left.height; ++y)
            for (int x = 0; x < left.width; ++x) {
                const size_t at = (size_t(y) * left.width + x) * 4;
                int difference = 0;
                for (int channel = 0; channel < 3; ++channel)
                    difference = std::max(
                        difference, std::abs(left.rgba[at + channel] - right.rgba[at + channel]));
                bool nearMark = false;
                for (size_t i = 0; i < strongest.size(); ++i) {
                    const QRect area = normalised(pair.getDifference(int(i)));
                    if (area.contains(x, y))
                        strongest[i] = std::max(strongest[i], difference);
                    nearMark =
                        nearMark ||
                        area.adjusted(-JpegReach, -JpegReach, JpegReach, JpegReach).contains(x, y);
                }
                if (difference > 0 && !nearMark)
                    ++unmarked;
            }
        EXPECT_EQ(unmarked, 0);
        for (size_t i = 0; i < strongest.size(); ++i)
            EXPECT_GE(strongest[i], Visible) << "difference " << i;
    }
}
