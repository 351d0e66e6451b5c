/*
 * Bounds-checked edits of a pair's difference list: any index below zero, or at or past the count,
 * leaves the list as it was instead of failing.
 */
#include "model/DifferenceInfo.h"

namespace quarmel {

namespace {

bool inRange(std::int32_t index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

} // namespace

void TDifferenceInfo::setDifference(std::int32_t index, const Rect& rect) {
    if (inRange(index, Fdifference.size()))
        Fdifference[static_cast<std::size_t>(index)] = rect;
}

void TDifferenceInfo::removeDifference(std::int32_t index) {
    if (inRange(index, Fdifference.size()))
        Fdifference.erase(Fdifference.begin() + index);
}

} // namespace quarmel
