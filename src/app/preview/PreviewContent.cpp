#include "preview/PreviewContent.h"

#include "model/ProjectSettings.h"
#include "publish/GameAssets.h"
#include "settings/GameLook.h"
#include "util/AppUtils.h"

namespace quarmel {

TPreviewContent::TPreviewContent(const TDifferenceInfoPool& pairs, const GameLook& look,
                                 const ProjectSettings& package, const TPictureCache& pictures)
    : fFolder(std::make_unique<TWorkFolder>(GetTempFolder(), PreviewFolderKind))
    , fPictures(pictures) {
    fRest = WriteGameContentFirstPair(pairs, look, package, look.compactPictures, fFolder->path(),
                                      &pictures);
}

QStringList TPreviewContent::folders() const {
    return {fFolder->path(), TemplateFolder()};
}

void TPreviewContent::writeRest() {
    for (const PairPicture& picture : fRest) {
        if (fStopped)
            return;
        WritePairPicture(picture, &fPictures);
    }
}

} // namespace quarmel
