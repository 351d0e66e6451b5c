#include "detect/DifferenceDetector.h"

#include "detect/PaletteMatch.h"
#include "detect/SubtleDifferences.h"
#include "util/Error.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace quarmel {

namespace {

// Larger pictures are first reduced by a whole factor to about this many pixels: averaging
// pixel blocks smooths lossy-saving noise and keeps the search fast.
constexpr double AnalysisPixels = 3.2e6;
// Colour distance (the largest difference of one channel, 0 to 255) from which a smoothed pixel
// belongs to a difference, and the distance a difference must reach somewhere to count.
constexpr double LowThreshold = 24;
constexpr double HighThreshold = 48;
// Parts of a difference nearer than this, in reduced pixels, are joined into one.
constexpr int JoinDistance = 4;
// Parts smaller than this many reduced pixels are specks.
constexpr int MinimumArea = 6;
// The margin added around a difference: a share of its shorter side, within these bounds.
constexpr double MarginShare = 0.1;
constexpr int MinimumMargin = 2;
constexpr int MaximumMargin = 16;
// A place counts as marked when an existing mark covers this share of it or of the mark.
constexpr double MarkedShare = 0.5;

// A rectangle with inclusive corners while it is grown pixel by pixel.
struct Box {
    int left = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::max();
    int right = -1, bottom = -1;
    int area = 0;
    int peak = 0;

    void add(int x, int y, int value) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
        ++area;
        peak = std::max(peak, value);
    }
};

cv::Mat wrap(const Picture& picture) {
    // The picture is only read; OpenCV's header wants a mutable pointer.
    return cv::Mat(picture.height, picture.width, CV_8UC4,
                   const_cast<std::uint8_t*>(picture.rgba.data()));
}

int reductionFactor(const Picture& picture) {
    const double pixels = double(picture.width) * picture.height;
    return std::max(1, int(std::ceil(std::sqrt(pixels / AnalysisPixels))));
}

// The picture averaged over blocks of factor x factor pixels (the incomplete blocks of the last
// column and row are left out).
cv::Mat reduced(const cv::Mat& picture, int factor) {
    if (factor == 1)
        return picture;
    const cv::Size size(picture.cols / factor, picture.rows / factor);
    cv::Mat reduced;
    cv::resize(picture(cv::Rect(0, 0, size.width * factor, size.height * factor)), reduced, size, 0,
               0, cv::INTER_AREA);
    return reduced;
}

cv::Mat smoothed(const cv::Mat& picture) {
    cv::Mat blurred;
    cv::GaussianBlur(picture, blurred, cv::Size(5, 5), 1.0);
    return blurred;
}

// Per pixel, the largest difference of one channel between a and b.
cv::Mat colourDistance(const cv::Mat& a, const cv::Mat& b) {
    cv::Mat difference;
    cv::absdiff(a, b, difference);
    std::vector<cv::Mat> channels;
    cv::split(difference, channels);
    cv::Mat distance = channels[0];
    for (size_t i = 1; i < channels.size(); ++i)
        cv::max(distance, channels[i], distance);
    return distance;
}

// The boxes of the differences found in distance, in its pixels.
std::vector<Box> findDifferences(const cv::Mat& distance) {
    cv::Mat mask;
    cv::threshold(distance, mask, LowThreshold - 1, 255, cv::THRESH_BINARY);
    const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, square);
    cv::Mat joined;
    cv::dilate(
        mask, joined,
        cv::getStructuringElement(cv::MORPH_RECT, cv::Size(JoinDistance + 1, JoinDistance + 1)));
    cv::Mat labels;
    const int count = cv::connectedComponents(joined, labels, 8, CV_32S);
    std::vector<Box> boxes(static_cast<size_t>(count));
    for (int y = 0; y < mask.rows; ++y) {
        const auto* inMask = mask.ptr<std::uint8_t>(y);
        const auto* label = labels.ptr<std::int32_t>(y);
        const auto* value = distance.ptr<std::uint8_t>(y);
        for (int x = 0; x < mask.cols; ++x)
            if (inMask[x])
                boxes[static_cast<size_t>(label[x])].add(x, y, value[x]);
    }
    std::erase_if(
        boxes, [](const Box& box) { return box.area < MinimumArea || box.peak < HighThreshold; });
    return boxes;
}

// The tight box of the pixels of window (in full-size pixels) whose lightly blurred colour
// distance reaches the low threshold; window itself when none does.
cv::Rect refined(const cv::Mat& left, const cv::Mat& right, const cv::Rect& window) {
    cv::Mat distance = colourDistance(left(window), right(window));
    cv::blur(distance, distance, cv::Size(3, 3));
    cv::Mat mask;
    cv::threshold(distance, mask, LowThreshold - 1, 255, cv::THRESH_BINARY);
    const cv::Rect tight = cv::boundingRect(mask);
    return tight.empty() ? window : tight + window.tl();
}

Rect withMargin(const cv::Rect& box, const cv::Size& picture) {
    const int margin = std::clamp(int(std::lround(MarginShare * std::min(box.width, box.height))),
                                  MinimumMargin, MaximumMargin);
    return {std::max(0, box.x - margin), std::max(0, box.y - margin),
            std::min(picture.width, box.x + box.width + margin),
            std::min(picture.height, box.y + box.height + margin)};
}

Rect normalised(const Rect& rect) {
    return {std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
            std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)};
}

std::int64_t area(const Rect& rect) {
    return std::int64_t(rect.Right - rect.Left) * (rect.Bottom - rect.Top);
}

bool alreadyMarked(const Rect& proposal, const std::vector<Rect>& existing) {
    return std::any_of(existing.begin(), existing.end(), [&](const Rect& drawn) {
        const Rect mark = normalised(drawn);
        const Rect common{std::max(mark.Left, proposal.Left), std::max(mark.Top, proposal.Top),
                          std::min(mark.Right, proposal.Right),
                          std::min(mark.Bottom, proposal.Bottom)};
        if (common.Left >= common.Right || common.Top >= common.Bottom)
            return false;
        return double(area(common)) >= MarkedShare * double(std::min(area(mark), area(proposal)));
    });
}

// Row by row from the top, left to right within a row: a rectangle belongs to the row of the
// first (topmost) rectangle whose bottom lies below its centre.
void sortInReadingOrder(std::vector<Rect>& rects) {
    std::sort(rects.begin(), rects.end(),
              [](const Rect& a, const Rect& b) { return a.Top < b.Top; });
    for (auto row = rects.begin(); row != rects.end();) {
        const auto end = std::find_if(row, rects.end(), [&](const Rect& rect) {
            return (rect.Top + rect.Bottom) / 2 >= row->Bottom;
        });
        std::sort(row, end, [](const Rect& a, const Rect& b) { return a.Left < b.Left; });
        row = end;
    }
}

} // namespace

std::vector<Rect> DetectDifferences(const Picture& left, const Picture& right,
                                    const std::vector<Rect>& existing) {
    if (left.width != right.width || left.height != right.height)
        throw Error(QStringLiteral("The two pictures differ in size (%1 x %2 and %3 x %4): "
                                   "differences are found only between pictures of one size.")
                        .arg(left.width)
                        .arg(left.height)
                        .arg(right.width)
                        .arg(right.height));
    if (left.width <= 0 || left.height <= 0)
        return {};
    const cv::Mat a = wrap(left);
    const cv::Mat b = wrap(right);
    // The plain threshold compares pictures of palettes of their own as far as the palettes
    // allow, as the bands two palettes make of one smooth gradient are strong; the search for
    // faint changes measures that noise itself.
    const std::optional<Picture> matched = MatchedToLeftPalette(left, right);
    const cv::Mat plainB = matched ? wrap(*matched) : b;
    const int factor = reductionFactor(left);
    const cv::Mat reducedA = reduced(a, factor);
    const cv::Mat reducedB = reduced(b, factor);
    const cv::Rect whole(0, 0, a.cols, a.rows);
    // The full-size window of a reduced box reaches as far as the blur could have spread it.
    const int reach = 2 * factor;
    std::vector<cv::Rect> found;
    const cv::Mat reducedPlainB = matched ? reduced(plainB, factor) : reducedB;
    for (const Box& box :
         findDifferences(colourDistance(smoothed(reducedA), smoothed(reducedPlainB)))) {
        const cv::Rect window = cv::Rect(box.left * factor - reach, box.top * factor - reach,
                                         (box.right - box.left + 1) * factor + 2 * reach,
                                         (box.bottom - box.top + 1) * factor + 2 * reach) &
                                whole;
        found.push_back(refined(a, plainB, window));
    }
    const size_t clear = found.size();
    for (const cv::Rect& place : FindSubtleDifferences(reducedA, reducedB, factor)) {
        const cv::Rect full = cv::Rect(place.x * factor, place.y * factor, place.width * factor,
                                       place.height * factor) &
                              whole;
        if (std::none_of(found.begin(), found.begin() + clear,
                         [&](const cv::Rect& other) { return (other & full).area() > 0; }))
            found.push_back(full);
    }
    std::vector<Rect> proposals;
    for (const cv::Rect& place : found) {
        const Rect proposal = withMargin(place, a.size());
        if (!alreadyMarked(proposal, existing))
            proposals.push_back(proposal);
    }
    sortInReadingOrder(proposals);
    return proposals;
}

namespace {

std::vector<Rect> detectInFiles(const TDifferenceInfo& pair, const std::vector<Rect>& existing) {
    for (const QString& path : {pair.image1, pair.image2})
        if (path.isEmpty())
            throw Error(QStringLiteral("the pair needs both pictures"));
    return DetectDifferences(DecodePicture(pair.image1), DecodePicture(pair.image2), existing);
}

} // namespace

std::vector<Rect> DetectPictureDifferences(const TDifferenceInfo& pair) {
    return detectInFiles(pair, {});
}

std::vector<Rect> DetectPairDifferences(const TDifferenceInfo& pair) {
    try {
        return detectInFiles(pair, pair.differences());
    } catch (const Error& error) {
        throw Error(QStringLiteral("Pair \"%1\": %2").arg(pair.caption, error.message()));
    }
}

} // namespace quarmel
