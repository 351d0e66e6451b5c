/*
 * Writes the first pair's content into a new preview work folder when made, and keeps the other
 * pair pictures for writeRest.
 */
#include "preview/PreviewContent.h"

#include "model/ProjectSettings.h"
#include "publish/GameAssets.h"
#include "publish/PictureCache.h"
#include "settings/GameLook.h"
#include "util/AppUtils.h"

namespace quarmel {

TPreviewContent::TPreviewContent(const TDifferenceInfoPool& pairs, const GameLook& look,
                                 const ProjectSettings& package, const TPictureCache& pictures)
    : fFolder(std::make_unique<TWorkFolder>(GetTempFolder(), PreviewFolderKind))
    , fPictures(pictures) {
    fRest =
        WriteGameContentFirstPair(pairs, look, package, look.compactPictures, folder(), &pictures);
}

QStringList TPreviewContent::folders() const {
    return {folder(), TemplateFolder()};
}

QString TPreviewContent::folder() const {
    return fFolder->path();
}

void TPreviewContent::writeRest() {
    for (const PairPicture& picture : fRest) {
        // The flag is read before each picture, so stop takes effect after the current one, and a
        // stopped run skips the trim below.
        if (fStopped)
            return;
        WritePairPicture(picture, &fPictures);
    }
    fPictures.trim();
}

} // namespace quarmel
