#include "detect/SubtleDifferences.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>

namespace quarmel {

namespace {

// The spread, in picture pixels, over which a change of tone is averaged, and the window over
// which changed detail is: the smallest differences worth finding are about 14 pixels a side.
constexpr double ToneSpread = 3.0;
constexpr int DetailWindow = 9;
// A place stands out when its tone or detail change reaches this many times the picture's
// own noise (the level that nine pixels in ten stay under) plus a margin, and at least a floor.
constexpr double NoiseFactor = 3.0;
constexpr double ToneMargin = 3.0, ToneFloor = 5.0;
constexpr double DetailMargin = 6.0, DetailFloor = 8.0;
// A place's extent: where its score is above this share of its peak, which for a softened
// edge is where the edge was.
constexpr float ExtentShare = 0.5f;
// Places smaller than this share of the smallest difference worth finding are specks.
constexpr double MinimumShare = 0.25;
constexpr int SmallestSide = 14;

// Per pixel, the largest of the channels.
cv::Mat largestChannel(const cv::Mat& picture) {
    std::vector<cv::Mat> channels;
    cv::split(picture, channels);
    cv::Mat largest = channels[0];
    for (size_t i = 1; i < channels.size(); ++i)
        cv::max(largest, channels[i], largest);
    return largest;
}

// How far the averaged colour moved: the signed difference smoothed, so that zero-mean noise
// cancels while a change of tone over a whole place stays.
cv::Mat toneChange(const cv::Mat& left, const cv::Mat& right, double spread) {
    cv::Mat difference;
    cv::subtract(right, left, difference, cv::noArray(), CV_16S);
    cv::GaussianBlur(difference, difference, cv::Size(), spread);
    cv::Mat magnitude;
    cv::convertScaleAbs(difference, magnitude);
    return largestChannel(magnitude);
}

// How much the pixels changed on average over a window, whatever the sign: blurred or
// sharpened detail shows here while its mean tone stays.
cv::Mat detailChange(const cv::Mat& left, const cv::Mat& right, int window) {
    cv::Mat difference;
    cv::absdiff(left, right, difference);
    cv::Mat averaged;
    cv::blur(largestChannel(difference), averaged, cv::Size(window, window));
    return averaged;
}

// The level that nine pixels in ten of an 8-bit map stay under.
double noiseLevel(const cv::Mat& map) {
    int counts[256] = {};
    for (int y = 0; y < map.rows; ++y) {
        const auto* row = map.ptr<std::uint8_t>(y);
        for (int x = 0; x < map.cols; ++x)
            ++counts[row[x]];
    }
    const double wanted = 0.9 * double(map.total());
    double seen = 0;
    for (int level = 0; level < 256; ++level) {
        seen += counts[level];
        if (seen >= wanted)
            return level;
    }
    return 255;
}

// The map in units of its threshold: 1 where a change stands out.
cv::Mat standing(const cv::Mat& map, double margin, double floor) {
    const double threshold = std::max(floor, NoiseFactor * noiseLevel(map) + margin);
    cv::Mat score;
    map.convertTo(score, CV_32F, 1.0 / threshold);
    return score;
}

// The box of the pixels of one place whose score reaches the share of its peak.
cv::Rect extent(const cv::Mat& score, const cv::Mat& labels, int label, const cv::Rect& bounds,
                float peak) {
    int left = bounds.x + bounds.width, top = bounds.y + bounds.height, right = -1, bottom = -1;
    for (int y = bounds.y; y < bounds.y + bounds.height; ++y) {
        const auto* value = score.ptr<float>(y);
        const auto* of = labels.ptr<std::int32_t>(y);
        for (int x = bounds.x; x < bounds.x + bounds.width; ++x)
            if (of[x] == label && value[x] >= ExtentShare * peak) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? bounds : cv::Rect(left, top, right - left + 1, bottom - top + 1);
}

} // namespace

std::vector<cv::Rect> FindSubtleDifferences(const cv::Mat& left, const cv::Mat& right, int scale) {
    const int window = std::max(3, DetailWindow / scale | 1);
    cv::Mat score = standing(toneChange(left, right, ToneSpread / scale), ToneMargin, ToneFloor);
    cv::max(score, standing(detailChange(left, right, window), DetailMargin, DetailFloor), score);
    cv::Mat candidates;
    cv::threshold(score, candidates, ExtentShare, 255, cv::THRESH_BINARY);
    candidates.convertTo(candidates, CV_8U);
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(candidates, labels, stats, centroids, 8);
    const double minimumArea = MinimumShare * SmallestSide * SmallestSide / (scale * scale);
    std::vector<cv::Rect> places;
    for (int label = 1; label < count; ++label) {
        const cv::Rect bounds(
            stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
            stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
        if (stats.at<int>(label, cv::CC_STAT_AREA) < minimumArea)
            continue;
        double peak = 0;
        cv::minMaxLoc(score(bounds), nullptr, &peak, nullptr, nullptr, labels(bounds) == label);
        if (peak >= 1)
            places.push_back(extent(score, labels, label, bounds, float(peak)));
    }
    return places;
}

} // namespace quarmel
