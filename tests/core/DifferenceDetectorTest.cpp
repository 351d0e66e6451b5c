/*
 * Tests the detector that compares two equally sized pictures and proposes rectangles where they
 * differ, both through DetectDifferences and through DetectPairDifferences on a TDifferenceInfo.
 * Each test takes a fixture scene, changes places in a copy (painted solid, shifted in colour
 * inside an ellipse, or blurred), and may pass both sides through lossless or JPEG saving. It then
 * checks the number of proposals, their order, how tightly each encloses its place, and which
 * places marks passed in leave out. Failures are checked by message: the two sizes, and for pairs
 * a "Pair" prefix with the caption.
 */
#include "detect/DifferenceDetector.h"

#include "DetectFixtures.h"
#include "TestSupport.h"
#include "publish/PictureFormats.h"
#include "util/Error.h"

#include <QBuffer>

using namespace quarmel;
using quarmel::test::BusyScene;
using quarmel::test::GrainyScene;
using quarmel::test::Painted;

namespace {

// The picture after a JPEG round trip through the codec.
Picture jpegSaved(const QImage& image, const QString& path) {
    // The scene goes out to a file and back, so the detector sees the pixels after that encoding
    // rather than the clean image.
    EncodePicture(PictureFromImage(image), path);
    return DecodePicture(path);
}

// Whether proposal holds place and reaches at most slack pixels beyond it on every side.
testing::AssertionResult closelyHolds(const Rect& proposal, const Rect& place, int slack) {
    // Rectangles use the fixtures' convention of Right and Bottom one past the last pixel, so
    // containment compares edges directly. Example with slack 8: place {20,30,32,42} and proposal
    // {14,25,38,47} overshoot by 6, 5, 6 and 5, so the proposal holds the place closely.
    const bool holds = proposal.Left <= place.Left && proposal.Top <= place.Top &&
                       proposal.Right >= place.Right && proposal.Bottom >= place.Bottom;
    const bool close = place.Left - proposal.Left <= slack && place.Top - proposal.Top <= slack &&
                       proposal.Right - place.Right <= slack &&
                       proposal.Bottom - place.Bottom <= slack;
    if (holds && close)
        return testing::AssertionSuccess();
    // On failure both rectangles are printed as Left,Top-Right,Bottom, so a wrong proposal shows
    // in the test output.
    return testing::AssertionFailure()
           << "proposal " << proposal.Left << "," << proposal.Top << "-" << proposal.Right << ","
           << proposal.Bottom << " for " << place.Left << "," << place.Top << "-" << place.Right
           << "," << place.Bottom;
}

// The picture saved as a JPEG at quality and decoded.
Picture jpegAt(const QImage& image, int quality) {
    // The picture is encoded in memory with Qt's JPEG writer, so each side of a pair can carry its
    // own quality and so its own compression noise.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return DecodeJpeg(bytes);
}

// Every pixel of the ellipse within place moved by the change of each channel.
QImage shiftedWithin(QImage image, const QRect& place, int red, int green, int blue) {
    // The ellipse is drawn white on a black mask of the same size, and only pixels whose mask
    // value is above 127 change. The loop covers only place, because the ellipse lies inside it.
    // Channels are clamped, so red 250 shifted by 14 stays at 255.
    QImage mask(image.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(place);
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            if (mask.constScanLine(y)[x] > 127) {
                const QRgb p = image.pixel(x, y);
                image.setPixel(x, y,
                               qRgb(std::clamp(qRed(p) + red, 0, 255),
                                    std::clamp(qGreen(p) + green, 0, 255),
                                    std::clamp(qBlue(p) + blue, 0, 255)));
            }
    return image;
}

// The place is scaled down to a third of its size and back up with smooth filtering, then drawn
// over the same spot. Fine stripes there soften while the mean colour stays close, which is a
// change a plain threshold can miss.
QImage blurredWithin(const QImage& image, const QRect& place) {
    QImage soft = image;
    QPainter(&soft).drawImage(
        place.topLeft(),
        image.copy(place)
            .scaled(place.size() / 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return soft;
}

// Intersection over union with exclusive right and bottom edges; max(0, …) makes rectangles that
// do not overlap give 0. Example: {198,38,218,58} against {200,40,216,56} share 16 x 16 = 256
// pixels, and the union is 400 + 256 - 256 = 400, so 0.64.
double iou(const Rect& a, const Rect& b) {
    const double common =
        std::max(0, std::min(a.Right, b.Right) - std::max(a.Left, b.Left)) *
        double(std::max(0, std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top)));
    const auto area = [](const Rect& r) { return double(r.Right - r.Left) * (r.Bottom - r.Top); };
    return common / (area(a) + area(b) - common);
}

} // namespace

class DifferenceDetector : public quarmel::test::TempFolderTest {};

// Reading order here goes by rows, then left to right: places[1] (top 30) comes before places[0]
// (top 24) because both lie in the first row and places[1] is further left. Slack 8 leaves room
// for JPEG noise around the painted edges.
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
    // places[3] ends at x = 240, the picture's width, so a proposal grown past its place must
    // still stop at the edge.
    EXPECT_EQ(proposals[3].Right, 240) << "clipped to the picture";
    // Neither the same picture twice nor a second save of the unchanged scene may give a proposal.
    EXPECT_TRUE(DetectDifferences(left, left).empty());
    EXPECT_TRUE(DetectDifferences(left, jpegSaved(scene, path("again.jpg"))).empty());
}

// The halves {40,40,60,70} and {62,40,80,70} leave only columns 60 and 61 unchanged, and the
// result must be one proposal around their union {40,40,80,70}. The single white pixel at 130,100
// must give none.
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
        // With slack 0, closelyHolds passes only for the rectangle that covers the whole picture,
        // so any proposal must be exactly that.
        for (const Rect& proposal :
             DetectDifferences(PictureFromImage(white), PictureFromImage(black)))
            EXPECT_TRUE(closelyHolds(proposal, {0, 0, size.width(), size.height()}, 0));
    }
}

// The first mark has Left and Top greater than Right and Bottom, yet it must still cover
// places[0]. The second lies 4 to 6 pixels off places[1] and must still leave it out. The third
// covers unchanged pixels and changes nothing, so only places[2] is left to propose.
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

// BusyScene(40, 30) and BusyScene(41, 30) differ by one column, and the message must name both
// sizes.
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
    // Each second picture fails in its own way: a file of the other size, an empty path, or a file
    // that does not exist. Each message must start with the pair's caption and name the cause.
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

// The pair's own mark {8,8,42,42} encloses the first painted place, so only the second one may be
// proposed.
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

// Changes a player sees but a plain colour threshold misses: 14 to 20 pixels a side with a mean
// change of 5 to 8% of the range, through lossless saving and through JPEG sides saved at
// qualities of their own.
TEST_F(DifferenceDetector, FindsSubtleChangesThroughSavingNoise) {
    // A grainy gradient is used so that small colour shifts hide in noise. Each change covers 14
    // to 20 pixels a side.
    const QImage scene = GrainyScene(320, 240);
    const struct {
        const char* what;
        QRect place;
        QImage changed;
    } cases[] = {
        {"tinted red", {200, 40, 16, 16}, shiftedWithin(scene, {200, 40, 16, 16}, 14, 0, -5)},
        {"darkened", {120, 150, 14, 18}, shiftedWithin(scene, {120, 150, 14, 18}, -12, -12, -12)},
        {"turned bluer", {250, 180, 20, 14}, shiftedWithin(scene, {250, 180, 20, 14}, 0, -6, 16)},
        {"stripes blurred", {24, 140, 20, 20}, blurredWithin(scene, {24, 140, 20, 20})},
    };
    for (const auto& c : cases) {
        // QRect right() and bottom() are inclusive, so 1 is added to each. For example {200, 40,
        // 16, 16} becomes {200, 40, 216, 56}.
        const Rect truth{c.place.left(), c.place.top(), c.place.right() + 1, c.place.bottom() + 1};
        // There are three savings: lossless, and two JPEG pairs whose sides use different
        // qualities (95 against 75, and 75 against 90). This way the compression noise differs
        // between the sides as well as the change.
        const std::pair<Picture, Picture> saved[] = {
            {PictureFromImage(scene), PictureFromImage(c.changed)},
            {jpegAt(scene, 95), jpegAt(c.changed, 75)},
            {jpegAt(scene, 75), jpegAt(c.changed, 90)},
        };
        for (size_t format = 0; format < std::size(saved); ++format) {
            SCOPED_TRACE(std::string(c.what) + (format == 0 ? " (lossless)" : " (JPEG)"));
            const std::vector<Rect> proposals =
                DetectDifferences(saved[format].first, saved[format].second);
            ASSERT_EQ(proposals.size(), 1u);
            // Only an overlap of 0.3 is required, because the changed pixels form an ellipse and
            // the proposal's edges may wander by some pixels.
            EXPECT_GE(iou(proposals[0], truth), 0.3);
        }
    }
}

// Palette pictures (GIF) with palettes of their own band one smooth gradient at different
// places: that is no difference, while a place painted on one of them is.
TEST_F(DifferenceDetector, ComparesPalettePicturesByTheColoursTheyStandFor) {
    // Each column wants a grey between 40 and 199 (x * 160 / 240), rounded to the nearest level
    // offset + 96k. With offsets 0 and 48 the nearest levels always lie 48 apart: at x = 0, wanted
    // 40 gives 0 and 48. So every pixel differs by 48 per channel, and the bands break at
    // different columns, yet only the painted place may be proposed.
    const auto banded = [](int offset) {
        QImage image(240, 160, QImage::Format_RGB32);
        for (int x = 0; x < image.width(); ++x) {
            const int wanted = 40 + x * 160 / image.width();
            const int level =
                std::clamp(offset + 96 * int(std::lround((wanted - offset) / 96.0)), 0, 255);
            for (int y = 0; y < image.height(); ++y)
                image.setPixel(x, y, qRgb(level, level, level));
        }
        return image;
    };
    const Rect place{100, 60, 130, 90};
    const std::vector<Rect> proposals = DetectDifferences(
        PictureFromImage(banded(0)), PictureFromImage(Painted(banded(48), {place})));
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_TRUE(closelyHolds(proposals[0], place, 6));
}
