#pragma once

#include "model/DifferenceInfo.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace quarmel {

// The pairs a folder of pictures makes, and the pictures that found no partner.
struct FolderPairing {
    std::vector<TDifferenceInfo> pairs;
    QStringList unpaired; // full paths, in name order
};

// Pairs the PNG, JPEG and GIF files directly in folder by their names: "name_1"/"name_2",
// "name_a"/"name_b", "name_l"/"name_r" (with "_", "-", "." or a space before the mark, or
// "nameL"/"nameR" without), and names holding the word "left"/"right" ("beach left",
// "LeftBeach", "beach_right_2"). A picture joins at most one pair; where a side has several
// candidates the first in name order is taken. Each pair is named after the common part of its
// files' names (the folder's name when nothing is left) and has no differences; pairs come in
// name order, numbers in names compared by value. Raises Error when folder cannot be read.
FolderPairing PairFolderPictures(const QString& folder);

// The pair two picture files make: named and sided as PairFolderPictures does when the names
// follow its rules, otherwise the first in name order on the left and the pair named after what
// both names begin with (their folder's name when nothing).
TDifferenceInfo PairTwoPictures(const QString& first, const QString& second);

// Whether the file's name ends as a PNG, JPEG or GIF picture's does.
bool IsPictureFileName(const QString& file);

} // namespace quarmel
