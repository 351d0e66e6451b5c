#pragma once

#include "publish/PictureCache.h"
#include "publish/Publish.h"

namespace quarmel {

class TUser;

// The find-the-difference game's publisher: puts the game's look (interface pictures, sounds,
// rules and texts) and the pair pictures into the template game.
class TFindDifferencePublish : public TPublish {
public:
    // look: the game's look; like the pairs, it must outlive the publisher.
    TFindDifferencePublish(const TDifferenceInfoPool& userData, const TUser& look,
                           TGetStrProc procMessage = {});

protected:
    void InitAppSource(std::int32_t appType) override;
    void copyResources(const QString& appTempPath, const QString& publishId) override;

private:
    const TUser& fLook;
    TPictureCache fPictures; // the user's, shared with the preview
};

} // namespace quarmel
