/*
 * Tests TDifferenceInfo's list of difference rectangles (set, remove, clone) and
 * TDifferenceInfoPool. pairWithThree builds a fresh reference pair each time it is called, so a
 * test can compare a changed pair against the original with ==.
 */
#include "model/DifferenceInfo.h"

#include <gtest/gtest.h>

using namespace quarmel;

namespace {

TDifferenceInfo pairWithThree() {
    TDifferenceInfo pair;
    pair.caption = "Kitchen";
    pair.addDifference({1, 1, 2, 2});
    pair.addDifference({3, 3, 4, 4});
    pair.addDifference({5, 5, 6, 6});
    return pair;
}

} // namespace

// Index 3 is one past the end, and neither it nor -1 or 100 may change anything. A valid index
// stores the rectangle as given, even with negative or reversed edges.
TEST(DifferenceInfo, SetIgnoresIndexesOutsideTheList) {
    TDifferenceInfo pair = pairWithThree();
    for (int index : {-1, 3, 100})
        pair.setDifference(index, {9, 9, 9, 9});
    EXPECT_EQ(pair, pairWithThree());
    pair.setDifference(2, {7, 8, -9, -10});
    EXPECT_EQ(pair.getDifference(2), (Rect{7, 8, -9, -10}));
}

TEST(DifferenceInfo, RemoveKeepsTheOthersInOrder) {
    TDifferenceInfo pair = pairWithThree();
    pair.removeDifference(0);
    ASSERT_EQ(pair.differenceCount(), 2);
    EXPECT_EQ(pair.getDifference(0), (Rect{3, 3, 4, 4}));
    EXPECT_EQ(pair.getDifference(1), (Rect{5, 5, 6, 6}));
    pair.removeDifference(1);
    EXPECT_EQ(pair.differenceCount(), 1);
    EXPECT_EQ(pair.getDifference(0), (Rect{3, 3, 4, 4}));
}

// After cloning, changing the copy's list or its picture path must leave the source as it was.
TEST(DifferenceInfo, CloneSharesNothing) {
    TDifferenceInfo source = pairWithThree();
    source.image1 = "/pictures/a.png";
    TDifferenceInfo copy = source.clone();
    EXPECT_EQ(copy, source);
    copy.addDifference({0, 0, 1, 1});
    copy.image1 = "/elsewhere.png";
    EXPECT_EQ(source.differenceCount(), 3);
    EXPECT_EQ(source.image1, "/pictures/a.png");
}

// The pool keeps pointers in the order they were put, duplicates included. Clearing it empties the
// list and leaves the pairs themselves as they were.
TEST(DifferenceInfoPool, RefersToPairsWithoutOwningThem) {
    TDifferenceInfo first = pairWithThree();
    TDifferenceInfo second;
    TDifferenceInfoPool pool;
    pool.put(&first);
    pool.put(&second);
    pool.put(&first);
    ASSERT_EQ(pool.list().size(), 3u);
    EXPECT_EQ(pool.list()[2], &first);
    pool.clear();
    EXPECT_TRUE(pool.list().empty());
    EXPECT_EQ(first, pairWithThree());
}
