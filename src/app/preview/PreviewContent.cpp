#include "preview/PreviewContent.h"

#include "publish/GameAssets.h"
#include "settings/User.h"
#include "util/AppUtils.h"

namespace quarmel {

TPreviewContent::TPreviewContent(const TDifferenceInfoPool& pairs, const TUser& user,
                                 const TPictureCache& pictures)
    : fFolder(std::make_unique<TWorkFolder>(GetTempFolder(), PreviewFolderKind))
    , fPictures(pictures) {
    fRest =
        WriteGameContentFirstPair(pairs, user, user.compactPictures, fFolder->path(), &pictures);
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
