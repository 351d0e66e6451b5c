#pragma once

#include "model/DifferenceInfo.h"

#include <QString>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace quarmel {

// What comparing a pair's pictures with its marks found: the places where the pictures differ
// and no mark covers them, in reading order, and the marks (their positions in the pair's list)
// on places where the pictures do not differ at all.
struct PairCheck {
    std::vector<Rect> unmarked;
    std::vector<std::int32_t> emptyMarks;

    friend bool operator==(const PairCheck&, const PairCheck&) = default;
};

// Whether mark covers place: the two overlap with an IoU of 0.3 or more, or the mark holds the
// whole place. Marks may be drawn from any corner.
bool MarkCovers(const Rect& mark, const Rect& place);

// Compares the pair's two pictures with its marks. Raises Error saying why (without naming the
// pair) when a picture is missing or cannot be decoded, or the two differ in size.
PairCheck CheckPair(const TDifferenceInfo& pair);

// One pair's outcome in a check of many: what was found, or why the pair could not be checked.
struct PairCheckOutcome {
    PairCheck check;
    QString error; // empty when the pair was checked
};

// Checks pairs and keeps each pair's result, keyed by its pictures (path, size and modification
// time) and its marks: checking again after one pair was edited compares that pair only. Safe
// to use from several threads.
class PairChecker {
public:
    // One pair's outcome, from the kept results when nothing it depends on changed since.
    PairCheckOutcome check(const TDifferenceInfo& pair);
    // The pairs' outcomes in the pairs' order, the pairs compared on several threads.
    std::vector<PairCheckOutcome> check(const std::vector<TDifferenceInfo>& pairs);
    // How many pairs were compared rather than taken from the kept results, in all.
    int compared() const;

private:
    // Everything a pair's result depends on.
    struct Stamp {
        QString leftPath, rightPath;
        qint64 leftSize = -1, rightSize = -1;
        qint64 leftTime = 0, rightTime = 0;
        std::vector<Rect> marks;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    static Stamp stampOf(const TDifferenceInfo& pair);

    mutable std::mutex fMutex;
    // The last result per pair of picture paths: an edited pair replaces its own entry.
    std::map<std::pair<QString, QString>, std::pair<Stamp, PairCheck>> fKept;
    int fCompared = 0;
};

} // namespace quarmel
