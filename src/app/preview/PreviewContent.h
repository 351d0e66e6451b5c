#pragma once

#include "model/DifferenceInfo.h"
#include "publish/GameContent.h"
#include "publish/WorkFolder.h"

#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

namespace quarmel {

class TPictureCache;
struct GameLook;
struct ProjectSettings;

// The kind of the preview's work folders (see TWorkFolder).
inline const QString PreviewFolderKind = QStringLiteral("preview");

// The game the preview plays: the content publishing puts into the package (images.xml,
// language.xml, the pair pictures, the interface pictures and sounds the user chose), written
// by the publisher's own content writer into a private work folder, over the template game,
// which supplies the rest. The pair pictures come through the preview's picture cache, so that
// playing again converts only the pictures that changed. Of them, only the first pair's are
// written at once, so that the game can start; writeRest writes the others. The folder goes
// when this does.
class TPreviewContent {
public:
    // Writes the content of pairs with the game's look and the application's package values;
    // an Error names what failed.
    TPreviewContent(const TDifferenceInfoPool& pairs, const GameLook& look,
                    const ProjectSettings& package, const TPictureCache& pictures);

    // Where the game's files are looked for, first first: the content, then the template.
    QStringList folders() const;
    // The folder of the content, ending in a separator.
    QString folder() const;

    // Whether pair pictures are left to writeRest.
    bool hasRest() const { return !fRest.empty(); }
    // Writes the pair pictures left, in the order the game shows them, until stop is called.
    // Raises Error, naming the pair, at the first that cannot be written.
    void writeRest();
    // Ends writeRest after the picture it writes. Safe from any thread.
    void stop() { fStopped = true; }

private:
    std::unique_ptr<TWorkFolder> fFolder;
    const TPictureCache& fPictures;
    std::vector<PairPicture> fRest;
    std::atomic<bool> fStopped = false;
};

} // namespace quarmel
