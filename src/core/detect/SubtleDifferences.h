#pragma once

#include <opencv2/core.hpp>
#include <vector>

namespace quarmel {

// Finds the faint differences between two pictures of one size (8-bit, four channels) that a
// plain colour threshold misses: places a few percent of the range lighter, darker or of
// another hue, and places whose fine detail was blurred away. The noise of lossy saving (JPEG
// blocks and ringing, reduced palettes) is measured on the pictures themselves, and a place
// counts only where it stands out from that noise. scale is how many picture pixels one pixel
// of the pictures stands for, as they may have been reduced; the boxes are in their pixels.
std::vector<cv::Rect> FindSubtleDifferences(const cv::Mat& left, const cv::Mat& right, int scale);

} // namespace quarmel
