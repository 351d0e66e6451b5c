/*
 * Publishes the find-the-difference game: it picks its template, lets TPublish copy it, then
 * writes the look, package values and pair pictures into the copy.
 */
#include "publish/FindDifferencePublish.h"

#include "publish/GameContent.h"

namespace quarmel {

TFindDifferencePublish::TFindDifferencePublish(const TDifferenceInfoPool& userData, GameLook look,
                                               ProjectSettings package, TGetStrProc procMessage)
    : TPublish(userData, std::move(procMessage))
    , fLook(std::move(look))
    , fPackage(std::move(package)) {}

void TFindDifferencePublish::InitAppSource(std::int32_t) {
    FappResource = std::make_unique<TReraZerorazodoDuRazResource>();
}

void TFindDifferencePublish::copyResources(const QString& appTempPath, const QString& publishId) {
    // The base copy runs first so WriteGameContent writes over the template's files; its progress
    // goes through ReportStep and it watches the cancel flag.
    TPublish::copyResources(appTempPath, publishId);
    WriteGameContent(
        userData(), fLook, fPackage, publishInfo().compactPictures, appTempPath,
        [this](const PublishProgress& progress) { ReportStep(progress); }, &fPictures,
        cancelFlag());
}

} // namespace quarmel
