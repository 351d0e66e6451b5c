/*
 * Compares each pair's marks with the places where its pictures differ, and keeps the results so
 * unchanged pairs are not compared twice. CheckPair runs the detector on both pictures, then lists
 * detected places that no mark covers and marks that hold no detected place. PairChecker::check
 * first looks for a kept result under the mutex and uses it only when the pair's stamp still
 * matches. Otherwise it runs CheckPair outside the lock and stores the result. The batch check
 * hands out pair indices through an atomic counter, and the calling thread works alongside the
 * spawned ones.
 */
#include "detect/PairCheck.h"

#include "detect/DifferenceDetector.h"
#include "util/Error.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>

namespace quarmel {

namespace {

// Overlap from which a mark covers a place.
constexpr double CoveringIou = 0.3;
// A mark holds a difference when a place where the pictures differ fills this share of the
// mark or of the place, whichever is smaller.
constexpr double HoldingShare = 0.2;

// Marks may be drawn from any corner, so the corners are swapped into Left < Right and Top <
// Bottom before any area is taken.
Rect normalised(const Rect& rect) {
    return {std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
            std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)};
}

double area(const Rect& rect) {
    return double(rect.Right - rect.Left) * double(rect.Bottom - rect.Top);
}

// Rectangles that only touch or lie apart share nothing. For example, (0,0,10,10) and (5,5,20,20)
// share (5,5,10,10), an area of 25.
double commonArea(const Rect& a, const Rect& b) {
    const Rect common{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                      std::min(a.Bottom, b.Bottom)};
    return common.Left < common.Right && common.Top < common.Bottom ? area(common) : 0;
}

// Example: a 10×10 mark and a 40×40 place give a smaller area of 100, so they must share at least
// 20. A mark or place of zero area never holds anything.
bool holdsDifference(const Rect& drawn, const std::vector<Rect>& places) {
    const Rect mark = normalised(drawn);
    return std::any_of(places.begin(), places.end(), [&](const Rect& place) {
        const double smaller = std::min(area(mark), area(place));
        return smaller > 0 && commonArea(mark, place) >= HoldingShare * smaller;
    });
}

} // namespace

bool MarkCovers(const Rect& drawn, const Rect& place) {
    const Rect mark = normalised(drawn);
    const double common = commonArea(mark, place);
    if (common <= 0)
        return false;
    // Example: a mark (0,0,10,10) and a place (5,0,15,10) share 50 of a union of 150. That is an
    // IoU of 0.33, so the mark covers the place. A mark that contains the whole place also covers
    // it, however large the mark is.
    return common >= area(place) || common >= CoveringIou * (area(mark) + area(place) - common);
}

PairCheck CheckPair(const TDifferenceInfo& pair) {
    // The detector's Error propagates unchanged to the caller.
    const std::vector<Rect> places = DetectPictureDifferences(pair);
    const std::vector<Rect>& marks = pair.differences();
    PairCheck check;
    for (const Rect& place : places)
        if (std::none_of(marks.begin(), marks.end(),
                         [&](const Rect& mark) { return MarkCovers(mark, place); }))
            check.unmarked.push_back(place);
    // emptyMarks records positions in the pair's list of marks.
    for (std::int32_t i = 0; i < pair.differenceCount(); ++i)
        if (!holdsDifference(marks[size_t(i)], places))
            check.emptyMarks.push_back(i);
    return check;
}

PairChecker::Stamp PairChecker::stampOf(const TDifferenceInfo& pair) {
    const QFileInfo left(pair.image1), right(pair.image2);
    const auto time = [](const QFileInfo& file) {
        return file.exists() ? file.lastModified().toMSecsSinceEpoch() : 0;
    };
    // A missing file gets size -1 and time 0, so a file that appears or disappears changes the
    // stamp.
    return {pair.image1,
            pair.image2,
            left.exists() ? left.size() : -1,
            right.exists() ? right.size() : -1,
            time(left),
            time(right),
            pair.differences()};
}

PairCheckOutcome PairChecker::check(const TDifferenceInfo& pair) {
    const Stamp stamp = stampOf(pair);
    // The key is the two paths only, so a changed pair replaces its own entry instead of adding a
    // new one.
    const std::pair<QString, QString> key{pair.image1, pair.image2};
    {
        const std::lock_guard lock(fMutex);
        const auto kept = fKept.find(key);
        // The stamp includes the marks, so moving one mark is enough to force a new comparison.
        if (kept != fKept.end() && kept->second.first == stamp)
            return {kept->second.second, {}};
        // The count is raised before comparing, so pairs that fail are counted too.
        ++fCompared;
    }
    // The comparison runs without the lock so that threads can compare in parallel. Two threads
    // checking one pair may both compare it, and the later insert wins.
    try {
        PairCheck check = CheckPair(pair);
        const std::lock_guard lock(fMutex);
        fKept.insert_or_assign(key, std::pair{stamp, check});
        return {std::move(check), {}};
    } catch (const Error& error) {
        // A pair that cannot be checked is compared again next time: its files may be mended.
        return {{}, error.message()};
    }
}

std::vector<PairCheckOutcome> PairChecker::check(const std::vector<TDifferenceInfo>& pairs) {
    std::vector<PairCheckOutcome> outcomes(pairs.size());
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        // Each increment of next hands an index to exactly one thread. A thread stops when it
        // draws an index past the end.
        for (size_t i = next++; i < pairs.size(); i = next++)
            outcomes[i] = check(pairs[i]);
    };
    // There are never more workers than pairs. The calling thread is one of them, so one worker
    // spawns no thread, and zero pairs run nothing.
    const size_t workers = std::min(pairs.size(), size_t(std::max(1, QThread::idealThreadCount())));
    std::vector<std::jthread> threads;
    for (size_t i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
    return outcomes;
}

// The count is read under the mutex because check raises it from several threads.
int PairChecker::compared() const {
    const std::lock_guard lock(fMutex);
    return fCompared;
}

} // namespace quarmel
