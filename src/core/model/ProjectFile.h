#pragma once

#include "model/DifferenceInfo.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace quarmel {

class TUser;

// The eleven user settings a project file carries.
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

    static ProjectSettings From(const TUser& user);
    void ApplyTo(TUser& user) const;
};

// A whole project as read from its file.
struct ProjectData {
    ProjectSettings settings;
    std::vector<TDifferenceInfo> pairs;
};

// Writes a project file atomically: an interrupted or failed write leaves any earlier file as
// it was. Raises Error on failure.
void WriteProjectFile(const QString& fileName, const ProjectSettings& settings,
                      const TDifferenceInfoList& pairs);

// Reads a whole project file, applying the file's conversions: missing icon and key store
// files read as empty, an output package whose folder is gone reads as empty, picture paths
// that name no file are looked for beside the project file. Raises Error, having changed
// nothing, when the file cannot be read or holds no project.
ProjectData ReadProjectFile(const QString& fileName);

// Rewrites only the ApplicationName value of a saved project file; every other byte of
// content stays. Does nothing when the file has no such element. Raises Error on failure.
void RenameInProjectFile(const QString& fileName, const QString& applicationName);

} // namespace quarmel
