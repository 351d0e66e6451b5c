#pragma once

#include "model/DifferenceInfo.h"
#include "publish/PublishProgress.h"

#include <QString>
#include <vector>

namespace quarmel {

class TCancelFlag;
class TPictureCache;
struct GameLook;
struct ProjectSettings;

// Writes what makes the template the user's game into folder (ending in a separator, made with
// its subfolders as needed): the pair pictures, the rules and texts (assets/images.xml and
// assets/language.xml), the interface pictures and sounds the look replaces and the package's
// icon and ad publisher id. The pair
// pictures go in as JPEG when compactPictures (a JPEG source byte for byte), as PNG otherwise;
// progress, when set, hears of each one written, on the calling thread; pairPictures, when set,
// keeps the pair pictures converted for the next time; cancel, when set, stops the writing
// between pictures (Error entry 483). Raises Error, with the message the user is shown, at the
// first file that cannot be written or is no whole picture or sound.
void WriteGameContent(const TDifferenceInfoPool& pairs, const GameLook& look,
                      const ProjectSettings& package, bool compactPictures, const QString& folder,
                      const TProgressProc& progress, const TPictureCache* pairPictures = nullptr,
                      const TCancelFlag* cancel = nullptr);

// A pair picture of the game: its source, the file it becomes, the caption of its pair.
struct PairPicture {
    QString source;
    QString dest;
    QString pair;
};

// WriteGameContent writing, of the pair pictures, only those of the first pair: the game can
// start while the others are written. Returns the others in the order the game shows them, for
// WritePairPicture. A missing picture is told here all the same.
std::vector<PairPicture> WriteGameContentFirstPair(const TDifferenceInfoPool& pairs,
                                                   const GameLook& look,
                                                   const ProjectSettings& package,
                                                   bool compactPictures, const QString& folder,
                                                   const TPictureCache* pairPictures);
// Writes one pair picture as WriteGameContent does, raising the same errors.
void WritePairPicture(const PairPicture& picture, const TPictureCache* pairPictures);

} // namespace quarmel
