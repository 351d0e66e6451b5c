#include "detect/DifferenceDetector.h"

#include "DetectFixtures.h"
#include "TestSupport.h"
#include "util/Error.h"

using namespace quarmel;
using quarmel::test::BusyScene;
using quarmel::test::Painted;

namespace {

// The picture after a JPEG round trip through the codec.
Picture jpegSaved(const QImage& image, const QString& path) {
    EncodePicture(PictureFromImage(image), path);
    return DecodePicture(path);
}

// Whether proposal holds place and reaches at most slack pixels beyond it on every side.
testing::AssertionResult closelyHolds(const Rect& proposal, const Rect& place, int slack) {
    const bool holds = proposal.Left <= place.Left && proposal.Top <= place.Top &&
                       proposal.Right >= place.Right && proposal.Bottom >= place.Bottom;
    const bool close = place.Left - proposal.Left <= slack && place.Top - proposal.Top <= slack &&
                       proposal.Right - place.Right <= slack &&
                       proposal.Bottom - place.Bottom <= slack;
    if (holds && close)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "proposal " << proposal.Left << "," << proposal.Top << "-" << proposal.Right << ","
           << proposal.Bottom << " for " << place.Left << "," << place.Top << "-" << place.Right
           << "," << place.Bottom;
}

} // namespace

class DifferenceDetector : public quarmel::test::TempFolderTest {};

TEST_F(DifferenceDetector, ProposesEachPaintedPlaceOnceInReadingOrderThroughJpegNoise) {
    // Row one: a 12x12 square, and further right one standing a little higher; row two: a
    // wide bar, and one touching the picture's right edge.
    const std::vector<Rect> places = {
        {150, 24, 190, 60}, {20, 30, 32, 42}, {30, 110, 130, 124}, {200, 100, 240, 140}};
    const QImage scene = BusyScene(240, 160);
    const Picture left = jpegSaved(scene, path("left.jpg"));
    const Picture right = jpegSaved(Painted(scene, places), path("right.jpg"));

    const std::vector<Rect> proposals = DetectDifferences(left, right);
    const std::vector<Rect> inReadingOrder = {places[1], places[0], places[2], places[3]};
    ASSERT_EQ(proposals.size(), inReadingOrder.size());
    for (size_t i = 0; i < proposals.size(); ++i)
        EXPECT_TRUE(closelyHolds(proposals[i], inReadingOrder[i], 8)) << i;
    EXPECT_EQ(proposals[3].Right, 240) << "clipped to the picture";
    EXPECT_TRUE(DetectDifferences(left, left).empty());
    EXPECT_TRUE(DetectDifferences(left, jpegSaved(scene, path("again.jpg"))).empty());
}

TEST_F(DifferenceDetector, JoinsThePartsOfOneDifferenceAndDropsSpecks) {
    const QImage scene = BusyScene(160, 120);
    // Two halves of one difference split by a 2-pixel gap, and a lone changed pixel.
    QImage changed = Painted(scene, {{40, 40, 60, 70}, {62, 40, 80, 70}});
    changed.setPixel(130, 100, qRgb(255, 255, 255));
    const std::vector<Rect> proposals =
        DetectDifferences(PictureFromImage(scene), PictureFromImage(changed));
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_TRUE(closelyHolds(proposals[0], {40, 40, 80, 70}, 6));

    // Pictures smaller than the smoothing: a proposal, if any, stays inside them.
    for (const QSize size : {QSize(1, 1), QSize(3, 2)}) {
        QImage white(size, QImage::Format_RGB32);
        white.fill(Qt::white);
        QImage black = white;
        black.setPixel(0, 0, qRgb(0, 0, 0));
        for (const Rect& proposal :
             DetectDifferences(PictureFromImage(white), PictureFromImage(black)))
            EXPECT_TRUE(closelyHolds(proposal, {0, 0, size.width(), size.height()}, 0));
    }
}

TEST_F(DifferenceDetector, LeavesOutPlacesAlreadyMarked) {
    const std::vector<Rect> places = {{20, 20, 50, 50}, {100, 20, 130, 50}, {60, 80, 90, 110}};
    const QImage scene = BusyScene(160, 120);
    const Picture left = PictureFromImage(scene);
    const Picture right = PictureFromImage(Painted(scene, places));
    // One mark drawn from its bottom right corner, one a little off its place, and one on a
    // place where nothing differs.
    const std::vector<Rect> marks = {{52, 52, 18, 18}, {104, 24, 136, 56}, {0, 100, 20, 120}};

    const std::vector<Rect> proposals = DetectDifferences(left, right, marks);
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_TRUE(closelyHolds(proposals[0], places[2], 6));
}

TEST_F(DifferenceDetector, RefusesPicturesOfDifferentSizesNamingThePair) {
    const Picture small = PictureFromImage(BusyScene(40, 30));
    const Picture large = PictureFromImage(BusyScene(41, 30));
    try {
        DetectDifferences(small, large);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains("40 x 30 and 41 x 30"))
            << error.message().toStdString();
    }

    TDifferenceInfo pair;
    pair.caption = "Harbour";
    pair.image1 = path("a.png");
    pair.image2 = path("b.png");
    EncodePicture(small, pair.image1);
    EncodePicture(large, pair.image2);
    for (const auto& [second, says] :
         {std::pair{path("b.png"), "41 x 30"}, std::pair{QString(), "needs both pictures"},
          std::pair{path("gone.png"), "gone.png"}}) {
        pair.image2 = second;
        try {
            DetectPairDifferences(pair);
            ADD_FAILURE() << "no error for " << says;
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().startsWith("Pair \"Harbour\""))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(says)) << error.message().toStdString();
        }
    }
}

TEST_F(DifferenceDetector, PairProposalsSkipThePairsOwnMarks) {
    const QImage scene = BusyScene(160, 120);
    TDifferenceInfo pair;
    pair.image1 = path("left.png");
    pair.image2 = path("right.png");
    EncodePicture(PictureFromImage(scene), pair.image1);
    EncodePicture(PictureFromImage(Painted(scene, {{10, 10, 40, 40}, {100, 70, 140, 100}})),
                  pair.image2);
    pair.addDifference({8, 8, 42, 42});
    const std::vector<Rect> proposals = DetectPairDifferences(pair);
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_TRUE(closelyHolds(proposals[0], {100, 70, 140, 100}, 6));
}
