#pragma once

#include "settings/ConfigUtil.h"
#include "settings/GameLook.h"

namespace quarmel {

// Everything the program remembers for the user between runs: folders, the Android SDK, the key
// store, the last package values and the default look. The members are the settings file's
// element names (the look's are in LookFields()); their order is the file's element order.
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
    // The look new projects start with, and projects whose file holds none.
    GameLook defaultLook;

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
