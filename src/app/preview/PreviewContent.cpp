#include "preview/PreviewContent.h"

#include "lang/LangStrings.h"
#include "publish/FindDifferencePublish.h"
#include "settings/User.h"
#include "util/AppUtils.h"
#include "util/Error.h"

namespace quarmel {

namespace {

QString templateFolder() {
    return ProgramFolder() + QStringLiteral("Resources/ReraZerorazodoDuRaz/");
}

// Stands in for the publisher's content writer until it is its own unit.
class TContentWriter : public TFindDifferencePublish {
public:
    using TFindDifferencePublish::TFindDifferencePublish;
    void write(const QString& folder) { copyResources(folder, QString()); }
};

void WriteGameContent(const TDifferenceInfoPool& pairs, const TUser&, const QString& folder) {
    TContentWriter(pairs, {}).write(folder);
}

} // namespace

TPreviewContent::TPreviewContent(const TDifferenceInfoPool& pairs, const TUser& user)
    : fFolder(std::make_unique<QTemporaryDir>(GetTempFolder() + QStringLiteral("preview-XXXXXX"))) {
    if (!fFolder->isValid())
        throw Error(LangText(Text::PreviewNotWritten, fFolder->errorString()));
    WriteGameContent(pairs, user, fFolder->path() + u'/');
}

QStringList TPreviewContent::folders() const {
    return {fFolder->path() + u'/', templateFolder()};
}

} // namespace quarmel
