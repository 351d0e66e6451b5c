/*
 * Gives TUser its defaults and its property table, and provides the program's single settings
 * object. The table lists the user's own members first and then every look value, each stored
 * directly under the settings file's root.
 */
#include "settings/User.h"

#include <vector>

namespace quarmel {

TUser::TUser(const QString& path)
    : TConfigUtil(path)
    , PackagePrefix(QString::fromLatin1(DefaultPackagePrefix))
    , ApplicationName(QString::fromLatin1(DefaultApplicationName))
    , applicationType(0)
    , VersionCode(1)
    , VersionName(QStringLiteral("1.0")) {}

std::span<const ConfigProperty> TUser::properties() const {
    // Built once, on the first call, and shared by every TUser; the static initialisation runs
    // only once even when several threads make that first call.
    static const std::vector<ConfigProperty> table = [] {
        std::vector<ConfigProperty> own{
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
        };
        // Each look field becomes a property whose accessors go through defaultLook. Capturing
        // field by reference holds because it refers into the static table behind LookFields().
        for (const LookField& field : LookFields())
            own.push_back({field.element,
                           [&field](const TConfigUtil& user) {
                               return LookValue(static_cast<const TUser&>(user).defaultLook, field);
                           },
                           [&field](TConfigUtil& user, const ConfigProperty::Value& value) {
                               SetLookValue(static_cast<TUser&>(user).defaultLook, field, value);
                           }});
        return own;
    }();
    return table;
}

QString UserSettingsPath() {
    return GetUserDataFolder() + QStringLiteral("UserConfig");
}

TUser& UserSettings() {
    // Constructed on the first call, which creates the settings folder. Nothing here loads or
    // saves it: callers use LoadConfigs and SaveConfigs.
    static TUser settings(UserSettingsPath());
    return settings;
}

} // namespace quarmel
