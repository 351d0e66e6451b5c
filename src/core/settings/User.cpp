#include "settings/User.h"

#include <array>

namespace quarmel {

TUser::TUser(const QString& path)
    : TConfigUtil(path)
    , PackagePrefix(QString::fromLatin1(DefaultPackagePrefix))
    , ApplicationName(QString::fromLatin1(DefaultApplicationName))
    , applicationType(0)
    , VersionCode(1)
    , VersionName(QStringLiteral("1.0"))
    , addStaticAd(false)
    , totalTime(100)
    , reduceTime(10)
    , imageNumber(1)
    , addedNumer(2)
    , helpNumber(2)
    , compactPictures(false) {}

std::span<const ConfigProperty> TUser::properties() const {
    static const std::array<ConfigProperty, 66> table{{
        MakeConfigProperty("loadProjectFile", &TUser::loadProjectFile),
        MakeConfigProperty("saveProjectFile", &TUser::saveProjectFile),
        MakeConfigProperty("loadPackageFile", &TUser::loadPackageFile),
        MakeConfigProperty("savePackageFile", &TUser::savePackageFile),
        MakeConfigProperty("keyStorePassword", &TUser::keyStorePassword),
        MakeConfigProperty("keyStorePath", &TUser::keyStorePath),
        MakeConfigProperty("newKeyStorePath", &TUser::newKeyStorePath),
        MakeConfigProperty("apkPath", &TUser::apkPath),
        MakeConfigProperty("admobPublishId", &TUser::admobPublishId),
        MakeConfigProperty("packageName", &TUser::packageName),
        MakeConfigProperty("PackagePrefix", &TUser::PackagePrefix),
        MakeConfigProperty("ApplicationName", &TUser::ApplicationName),
        MakeConfigProperty("applicationIcon", &TUser::applicationIcon),
        MakeConfigProperty("applicationType", &TUser::applicationType),
        MakeConfigProperty("VersionCode", &TUser::VersionCode),
        MakeConfigProperty("VersionName", &TUser::VersionName),
        MakeConfigProperty("androidSdk", &TUser::androidSdk),
        MakeConfigProperty("leftImage", &TUser::leftImage),
        MakeConfigProperty("rightImage", &TUser::rightImage),
        MakeConfigProperty("adBarImage", &TUser::adBarImage),
        MakeConfigProperty("addStaticAd", &TUser::addStaticAd),
        MakeConfigProperty("adUrl", &TUser::adUrl),
        MakeConfigProperty("totalTime", &TUser::totalTime),
        MakeConfigProperty("reduceTime", &TUser::reduceTime),
        MakeConfigProperty("imageNumber", &TUser::imageNumber),
        MakeConfigProperty("addedNumer", &TUser::addedNumer),
        MakeConfigProperty("helpNumber", &TUser::helpNumber),
        MakeConfigProperty("welcomeBackground", &TUser::welcomeBackground),
        MakeConfigProperty("welcomeTitle", &TUser::welcomeTitle),
        MakeConfigProperty("easyLevel", &TUser::easyLevel),
        MakeConfigProperty("selectedEasyLevel", &TUser::selectedEasyLevel),
        MakeConfigProperty("mediumLevel", &TUser::mediumLevel),
        MakeConfigProperty("selectedMediumLevel", &TUser::selectedMediumLevel),
        MakeConfigProperty("difficultLevel", &TUser::difficultLevel),
        MakeConfigProperty("selectedDifficultLevel", &TUser::selectedDifficultLevel),
        MakeConfigProperty("playButton", &TUser::playButton),
        MakeConfigProperty("selectedPlayButton", &TUser::selectedPlayButton),
        MakeConfigProperty("gameBackground", &TUser::gameBackground),
        MakeConfigProperty("timeBackground", &TUser::timeBackground),
        MakeConfigProperty("timeIcon", &TUser::timeIcon),
        MakeConfigProperty("seekbarBackground", &TUser::seekbarBackground),
        MakeConfigProperty("seekbar", &TUser::seekbar),
        MakeConfigProperty("findButton", &TUser::findButton),
        MakeConfigProperty("selectedFindButton", &TUser::selectedFindButton),
        MakeConfigProperty("differenceIcon", &TUser::differenceIcon),
        MakeConfigProperty("resultBackground", &TUser::resultBackground),
        MakeConfigProperty("exitButton", &TUser::exitButton),
        MakeConfigProperty("replayButton", &TUser::replayButton),
        MakeConfigProperty("nextButton", &TUser::nextButton),
        MakeConfigProperty("lng_UsedTime", &TUser::lng_UsedTime),
        MakeConfigProperty("lng_WantExit", &TUser::lng_WantExit),
        MakeConfigProperty("lng_LeaveNum", &TUser::lng_LeaveNum),
        MakeConfigProperty("lng_Exit", &TUser::lng_Exit),
        MakeConfigProperty("lng_OK", &TUser::lng_OK),
        MakeConfigProperty("lng_Cancel", &TUser::lng_Cancel),
        MakeConfigProperty("lng_Success", &TUser::lng_Success),
        MakeConfigProperty("lng_Failed", &TUser::lng_Failed),
        MakeConfigProperty("lng_AllPlayed", &TUser::lng_AllPlayed),
        MakeConfigProperty("lng_Score", &TUser::lng_Score),
        MakeConfigProperty("lng_ContinueRound", &TUser::lng_ContinueRound),
        MakeConfigProperty("music_StartBg", &TUser::music_StartBg),
        MakeConfigProperty("music_GameBg", &TUser::music_GameBg),
        MakeConfigProperty("music_Alarm", &TUser::music_Alarm),
        MakeConfigProperty("music_Success", &TUser::music_Success),
        MakeConfigProperty("music_Failed", &TUser::music_Failed),
        MakeConfigProperty("compactPictures", &TUser::compactPictures),
    }};
    return table;
}

QString UserSettingsPath() {
    return GetUserDataFolder() + QStringLiteral("UserConfig");
}

TUser& UserSettings() {
    static TUser settings(UserSettingsPath());
    return settings;
}

} // namespace quarmel
