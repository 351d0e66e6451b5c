#pragma once

#include "publish/Publish.h"

namespace quarmel {

// The find-the-difference game's publisher: puts the user's interface pictures, sounds, pair
// pictures, rules and texts into the template game.
class TFindDifferencePublish : public TPublish {
public:
    using TPublish::TPublish;

protected:
    void InitAppSource(std::int32_t appType) override;
    void copyResources(const QString& appTempPath, const QString& publishId) override;

private:
    void copyGameAssets(const QString& appTempPath);
    static void saveImageConfig(const TDifferenceInfoPool& infoPool, const QString& configFile);
    static void saveLangageConfig(const QString& configFile);
    static void CopyMusicFile(const QString& source, const QString& dest);
};

} // namespace quarmel
