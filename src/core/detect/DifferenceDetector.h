#pragma once

#include "model/DifferenceInfo.h"
#include "publish/PictureCodec.h"

#include <vector>

namespace quarmel {

// Proposes one mark per place where the two pictures of a pair differ, for pictures whose
// differences were painted in an image editor. The comparison is robust to the noise of lossy
// saving (JPEG, reduced GIF palettes, the two sides' palettes apart): both pictures are
// smoothed, the colour difference is thresholded, small gaps are closed, nearby parts of one
// difference are joined and specks are dropped; faint changes of tone and blurred detail are
// found where they stand out from the noise measured on the pair itself. Each proposal is the
// difference's bounding box with a small margin, clipped to the picture, its corners in order (Left
// < Right, Top < Bottom); proposals come in reading order, row by row from the top, left to right
// within a row. A place that one of the existing marks already covers is not proposed. Raises Error
// when the pictures differ in size.
std::vector<Rect> DetectDifferences(const Picture& left, const Picture& right,
                                    const std::vector<Rect>& existing = {});

// Decodes the pair's two pictures and proposes every place where they differ, whether marked
// or not. Raises Error saying why, without naming the pair, when a picture cannot be read or
// the two differ in size.
std::vector<Rect> DetectPictureDifferences(const TDifferenceInfo& pair);

// Decodes the pair's two pictures and proposes the marks the pair does not have yet. Raises
// Error, naming the pair, when a picture cannot be read or the two differ in size.
std::vector<Rect> DetectPairDifferences(const TDifferenceInfo& pair);

} // namespace quarmel
