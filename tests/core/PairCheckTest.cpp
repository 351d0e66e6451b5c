#include "detect/PairCheck.h"

#include "DetectFixtures.h"
#include "TestSupport.h"

#include <QFile>

using namespace quarmel;
using quarmel::test::SavedPair;

class PairCheckCache : public quarmel::test::TempFolderTest {};

TEST_F(PairCheckCache, ComparesAgainOnlyThePairsThatChanged) {
    const Rect place{20, 20, 50, 50};
    std::vector<TDifferenceInfo> pairs = {SavedPair(folder(), "lake", {place}, {place}),
                                          SavedPair(folder(), "hill", {place}, {}),
                                          SavedPair(folder(), "cave", {place}, {place})};
    quarmel::PairChecker checker;
    std::vector<PairCheckOutcome> outcomes = checker.check(pairs);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_TRUE(outcomes[0].check.unmarked.empty());
    EXPECT_EQ(outcomes[1].check.unmarked.size(), 1u);
    EXPECT_EQ(checker.compared(), 3);

    EXPECT_EQ(checker.check(pairs)[1].check, outcomes[1].check);
    EXPECT_EQ(checker.compared(), 3) << "nothing changed";

    pairs[1].addDifference(place);
    EXPECT_TRUE(checker.check(pairs)[1].check.unmarked.empty());
    EXPECT_EQ(checker.compared(), 4) << "one pair's marks changed";

    // A picture saved again with another place painted is compared again.
    const TDifferenceInfo grown =
        SavedPair(folder(), "cave", {{20, 20, 50, 50}, {100, 80, 140, 120}}, {place});
    outcomes = checker.check(pairs);
    EXPECT_EQ(checker.compared(), 5);
    EXPECT_EQ(outcomes[2].check.unmarked.size(), 1u);

    // A pair that cannot be read is named as such, and tried again next time.
    QFile::remove(pairs[0].image1);
    EXPECT_TRUE(checker.check(pairs)[0].error.contains("lake_1.png"));
    EXPECT_TRUE(checker.check(pairs)[0].error.contains("lake_1.png"));
    EXPECT_EQ(checker.compared(), 7);
}
