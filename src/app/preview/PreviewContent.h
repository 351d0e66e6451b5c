#pragma once

#include "model/DifferenceInfo.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace quarmel {

class TPictureCache;
struct GameLook;
struct ProjectSettings;

// The game the preview plays: the content publishing puts into the package (images.xml,
// language.xml, the pair pictures, the interface pictures and sounds the user chose), written
// by the publisher's own content writer into a private temporary folder, over the template
// game, which supplies the rest. The pair pictures come through the preview's picture cache, so
// that playing again converts only the pictures that changed. The folder goes when this does.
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

private:
    std::unique_ptr<QTemporaryDir> fFolder;
};

} // namespace quarmel
