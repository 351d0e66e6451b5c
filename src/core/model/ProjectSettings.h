#pragma once

#include <QString>
#include <cstdint>

namespace quarmel {

class TUser;

// The eleven package values a project file carries: what the application is called and how
// it is packaged and signed.
struct ProjectSettings {
    QString ApplicationName;
    std::int32_t VersionCode = 1;
    QString VersionName;
    QString packageName;
    QString PackagePrefix;
    QString applicationIcon;
    QString keyStorePath;
    QString newKeyStorePath;
    QString apkPath;
    std::int32_t applicationType = 0;
    QString admobPublishId;

    // The package values the settings file holds (those of a new project in a fresh one).
    static ProjectSettings From(const TUser& user);

    friend bool operator==(const ProjectSettings&, const ProjectSettings&) = default;
};

} // namespace quarmel
