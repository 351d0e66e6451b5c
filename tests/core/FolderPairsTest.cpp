/*
 * Tests how pictures in a folder are paired by name: PairFolderPictures scans a folder and returns
 * pairs plus the pictures left unpaired, and PairTwoPictures pairs two given paths. Files are
 * empty, since only their names are read. The checks cover the naming schemes, the caption left
 * after the left/right marker is removed, the sort order, and what happens to non-pictures.
 */
#include "model/FolderPairs.h"

#include "TestSupport.h"
#include "util/Error.h"

#include <QDir>

using namespace quarmel;

class FolderPairs : public quarmel::test::TempFolderTest {
protected:
    // Files are created empty, because the pairing looks only at names.
    void touch(const QStringList& names) {
        for (const QString& name : names)
            quarmel::test::writeFile(path(name), "");
    }
};

// The schemes are _1/_2, -a/-b, L/R, a "left"/"right" prefix, and a Left/Right suffix. The order
// is case-insensitive ("road_2" before "Tree") and compares numbers by value (pair9 before
// pair10). The extension's case does not matter (beach_2.JPG). x_1 and x_b mix two schemes and
// stay unpaired, and the .txt files appear in neither list.
TEST_F(FolderPairs, PairsMatchingNamesInNameOrder) {
    touch({"beach_1.jpg",  "beach_2.JPG",     "cat-a.png",        "cat-b.png",    "houseL.gif",
           "houseR.gif",   "left dog.jpeg",   "right dog.jpeg",   "TreeLeft.png", "TreeRight.png",
           "bright_1.png", "bright_2.png",    "pair10_1.jpg",     "pair10_2.jpg", "pair9_1.jpg",
           "pair9_2.jpg",  "road_left_2.png", "road_right_2.png", "x_1.jpg",      "x_b.jpg",
           "lonely_2.png", "notes_1.txt",     "notes_2.txt"});
    const FolderPairing pairing = PairFolderPictures(folder());

    const struct {
        const char* name;
        const char* left;
        const char* right;
    } expected[] = {
        {"beach", "beach_1.jpg", "beach_2.JPG"},
        {"bright", "bright_1.png", "bright_2.png"},
        {"cat", "cat-a.png", "cat-b.png"},
        {"dog", "left dog.jpeg", "right dog.jpeg"},
        {"house", "houseL.gif", "houseR.gif"},
        {"pair9", "pair9_1.jpg", "pair9_2.jpg"},
        {"pair10", "pair10_1.jpg", "pair10_2.jpg"},
        {"road_2", "road_left_2.png", "road_right_2.png"},
        {"Tree", "TreeLeft.png", "TreeRight.png"},
    };
    ASSERT_EQ(pairing.pairs.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(pairing.pairs[i].caption, expected[i].name);
        EXPECT_EQ(pairing.pairs[i].image1, path(expected[i].left));
        EXPECT_EQ(pairing.pairs[i].image2, path(expected[i].right));
        EXPECT_EQ(pairing.pairs[i].differenceCount(), 0);
    }
    EXPECT_EQ(pairing.unpaired,
              QStringList({path("lonely_2.png"), path("x_1.jpg"), path("x_b.jpg")}));
}

// Both right pictures match left.png, but only one joins, and it is right.jpg. A pair named only
// left/right takes the folder's name, "meadow", as its caption.
TEST_F(FolderPairs, APictureJoinsOnePairAndABareLeftRightPairTakesTheFolderName) {
    QDir(folder()).mkdir("meadow");
    touch({"meadow/left.png", "meadow/right.png", "meadow/right.jpg"});
    const FolderPairing pairing = PairFolderPictures(path("meadow"));
    ASSERT_EQ(pairing.pairs.size(), 1u);
    EXPECT_EQ(pairing.pairs[0].caption, "meadow");
    EXPECT_EQ(pairing.pairs[0].image2, path("meadow/right.jpg"));
    EXPECT_EQ(pairing.unpaired, QStringList({path("meadow/right.png")}));
}

// The temp folder holds no pictures, so it gives an empty pairing rather than an error.
TEST_F(FolderPairs, AMissingFolderIsAnError) {
    EXPECT_THROW(PairFolderPictures(path("missing")), Error);
    EXPECT_TRUE(PairFolderPictures(folder()).pairs.empty());
}

// The garden files are never created, so only the names are used. The order of the arguments does
// not matter for the marker schemes. Without a marker, the caption is the start the names share,
// trimmed ("roses", "tulip"), and the first path given is the left one. With nothing shared, the
// caption is the folder's name.
TEST_F(FolderPairs, TwoPicturesPairByTheRulesOrByWhatTheirNamesShare) {
    QDir(folder()).mkdir("garden");
    const struct {
        const char* first;
        const char* second;
        const char* name;
        const char* left;
    } cases[] = {
        {"beach_2.jpg", "beach_1.jpg", "beach", "beach_1.jpg"},
        {"right dog.png", "left dog.png", "dog", "left dog.png"},
        {"roses new.png", "roses old.png", "roses", "roses new.png"},
        {"tulip.png", "tulips.png", "tulip", "tulip.png"},
        {"cat.png", "dog.png", "garden", "cat.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const TDifferenceInfo pair = PairTwoPictures(path(QString("garden/") + c.first),
                                                     path(QString("garden/") + c.second));
        EXPECT_EQ(pair.caption, c.name);
        EXPECT_EQ(pair.image1, path(QString("garden/") + c.left));
        EXPECT_NE(pair.image1, pair.image2);
    }
    // The check goes by extension, in any case; "a/png" has none.
    EXPECT_TRUE(IsPictureFileName("a/b.JPEG"));
    EXPECT_FALSE(IsPictureFileName("a/b.txt"));
    EXPECT_FALSE(IsPictureFileName("a/png"));
}
