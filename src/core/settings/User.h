#pragma once

#include "settings/ConfigUtil.h"

namespace quarmel {

// Everything the program remembers for the user between runs. The members are the settings
// file's element names; their order is the file's element order.
class TUser : public TConfigUtil {
public:
    explicit TUser(const QString& path);

    QString loadProjectFile;
    QString saveProjectFile;
    QString loadPackageFile;
    QString savePackageFile;
    QString keyStorePassword;
    QString keyStorePath;
    QString newKeyStorePath;
    QString apkPath;
    QString admobPublishId;
    QString packageName;
    QString PackagePrefix;
    QString ApplicationName;
    QString applicationIcon;
    std::int32_t applicationType;
    std::int32_t VersionCode;
    QString VersionName;
    QString androidSdk;
    QString leftImage;
    QString rightImage;
    QString adBarImage;
    bool addStaticAd;
    QString adUrl;
    std::int32_t totalTime;
    std::int32_t reduceTime;
    std::int32_t imageNumber;
    std::int32_t addedNumer;
    std::int32_t helpNumber;
    QString welcomeBackground;
    QString welcomeTitle;
    QString easyLevel;
    QString selectedEasyLevel;
    QString mediumLevel;
    QString selectedMediumLevel;
    QString difficultLevel;
    QString selectedDifficultLevel;
    QString playButton;
    QString selectedPlayButton;
    QString gameBackground;
    QString timeBackground;
    QString timeIcon;
    QString seekbarBackground;
    QString seekbar;
    QString findButton;
    QString selectedFindButton;
    QString differenceIcon;
    QString resultBackground;
    QString exitButton;
    QString replayButton;
    QString nextButton;
    QString lng_UsedTime;
    QString lng_WantExit;
    QString lng_LeaveNum;
    QString lng_Exit;
    QString lng_OK;
    QString lng_Cancel;
    QString lng_Success;
    QString lng_Failed;
    QString lng_AllPlayed;
    QString lng_Score;
    QString lng_ContinueRound;
    QString music_StartBg;
    QString music_GameBg;
    QString music_Alarm;
    QString music_Success;
    QString music_Failed;
    // The pair pictures go into the package as JPEG (compact) instead of PNG (lossless).
    bool compactPictures;

    static constexpr const char* DefaultApplicationName = "New game";
    static constexpr const char* DefaultPackagePrefix = "com.kitzo.finddifference";

protected:
    std::span<const ConfigProperty> properties() const override;
};

// The user's own settings file, without the ".xml" it ends in: GetUserDataFolder() +
// "UserConfig".
QString UserSettingsPath();

// The program's one settings object, stored in UserSettingsPath(). Created with its defaults on
// first use; the program loads it at start.
TUser& UserSettings();

} // namespace quarmel
