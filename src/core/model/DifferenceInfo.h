#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace quarmel {

// A difference rectangle in picture pixels, corners as drawn: Right may lie left of Left and
// Bottom above Top.
struct Rect {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// One image pair: a name, a left and a right picture and the ordered differences on them.
// The position of a rectangle in the list is its identity.
class TDifferenceInfo {
public:
    QString caption;
    QString image1; // full path of the left picture, empty when none
    QString image2; // full path of the right picture, empty when none

    void addDifference(const Rect& rect) { Fdifference.push_back(rect); }
    // Replaces entry index; any index outside the list is ignored.
    void setDifference(std::int32_t index, const Rect& rect);
    // Removes entry index (ignored outside the list); later entries move down.
    void removeDifference(std::int32_t index);
    void clearDifference() { Fdifference.clear(); }
    std::int32_t differenceCount() const { return static_cast<std::int32_t>(Fdifference.size()); }
    // Entry index; the caller keeps 0 <= index < differenceCount().
    Rect getDifference(std::int32_t index) const { return Fdifference.at(index); }
    const std::vector<Rect>& differences() const { return Fdifference; }

    // An independent copy: later changes to either leave the other as it was.
    TDifferenceInfo clone() const { return *this; }

    friend bool operator==(const TDifferenceInfo&, const TDifferenceInfo&) = default;

private:
    std::vector<Rect> Fdifference;
};

using TDifferenceInfoList = std::vector<const TDifferenceInfo*>;

// An ordered set of references to pairs; it never owns them.
class TDifferenceInfoPool {
public:
    void put(const TDifferenceInfo* difference) { Fdifferences.push_back(difference); }
    void clear() { Fdifferences.clear(); }
    const TDifferenceInfoList& list() const { return Fdifferences; }

private:
    TDifferenceInfoList Fdifferences;
};

} // namespace quarmel
