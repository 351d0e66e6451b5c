#pragma once

#include "model/ProjectSettings.h"
#include "publish/PictureCache.h"
#include "publish/Publish.h"
#include "settings/GameLook.h"

namespace quarmel {

// The find-the-difference game's publisher: puts the game's look (interface pictures, sounds,
// rules and texts) and the pair pictures into the template game.
class TFindDifferencePublish : public TPublish {
public:
    // The pairs must outlive the publisher; it keeps its own copy of the look and the package
    // values.
    TFindDifferencePublish(const TDifferenceInfoPool& userData, GameLook look,
                           ProjectSettings package, TGetStrProc procMessage = {});

protected:
    void InitAppSource(std::int32_t appType) override;
    void copyResources(const QString& appTempPath, const QString& publishId) override;

private:
    GameLook fLook;
    ProjectSettings fPackage;
    TPictureCache fPictures; // the user's, shared with the preview
};

} // namespace quarmel
