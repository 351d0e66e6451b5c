#include "preview/PreviewContent.h"

#include "lang/LangStrings.h"
#include "model/ProjectSettings.h"
#include "publish/GameAssets.h"
#include "publish/GameContent.h"
#include "settings/GameLook.h"
#include "util/AppUtils.h"
#include "util/Error.h"

namespace quarmel {

TPreviewContent::TPreviewContent(const TDifferenceInfoPool& pairs, const GameLook& look,
                                 const ProjectSettings& package, const TPictureCache& pictures)
    : fFolder(std::make_unique<QTemporaryDir>(GetTempFolder() + QStringLiteral("preview-XXXXXX"))) {
    if (!fFolder->isValid())
        throw Error(LangText(Text::PreviewNotWritten, fFolder->errorString()));
    WriteGameContent(pairs, look, package, look.compactPictures, folder(), {}, &pictures);
}

QStringList TPreviewContent::folders() const {
    return {folder(), TemplateFolder()};
}

QString TPreviewContent::folder() const {
    return fFolder->path() + u'/';
}

} // namespace quarmel
