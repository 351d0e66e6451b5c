#include "publish/FindDifferencePublish.h"

#include "publish/GameContent.h"

namespace quarmel {

TFindDifferencePublish::TFindDifferencePublish(const TDifferenceInfoPool& userData,
                                               const TUser& look, TGetStrProc procMessage)
    : TPublish(userData, std::move(procMessage))
    , fLook(look) {}

void TFindDifferencePublish::InitAppSource(std::int32_t) {
    FappResource = std::make_unique<TReraZerorazodoDuRazResource>();
}

void TFindDifferencePublish::copyResources(const QString& appTempPath, const QString& publishId) {
    TPublish::copyResources(appTempPath, publishId);
    WriteGameContent(
        userData(), fLook, publishInfo().compactPictures, appTempPath,
        [this](const PublishProgress& progress) { ReportStep(progress); }, &fPictures,
        cancelFlag());
}

} // namespace quarmel
