#pragma once

#include "model/DifferenceInfo.h"
#include "model/ProjectSettings.h"
#include "settings/GameLook.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace quarmel {

// A whole project as read from its file.
struct ProjectData {
    ProjectSettings settings;
    // The game's look; none when the file holds none (it is then the user's default look).
    std::optional<GameLook> look;
    std::vector<TDifferenceInfo> pairs;
};

// Writes a project file atomically: an interrupted or failed write leaves any earlier file as
// it was. The look, when given, goes into the file's look section. Raises Error on failure.
void WriteProjectFile(const QString& fileName, const ProjectSettings& settings,
                      const TDifferenceInfoList& pairs,
                      const std::optional<GameLook>& look = std::nullopt);

// Reads a whole project file, applying the file's conversions: missing icon and key store
// files read as empty, an output package whose folder is gone reads as empty, picture paths
// that name no file are looked for beside the project file. Raises Error, having changed
// nothing, when the file cannot be read or holds no project.
ProjectData ReadProjectFile(const QString& fileName);

// Rewrites only the ApplicationName value of a saved project file; every other byte of
// content stays. Does nothing when the file has no such element. Raises Error on failure.
void RenameInProjectFile(const QString& fileName, const QString& applicationName);

} // namespace quarmel

namespace quarmel {

// The look a project file or a settings file holds: a project file's look section, or the
// default look of a settings file; none for a project file without one. Raises Error, having
// changed nothing, when the file cannot be read or is neither.
std::optional<GameLook> ReadLookOfFile(const QString& fileName);

// Puts look into the project file's look section in place of any there; every other part of
// the file stays. Written atomically. Raises Error when the file is no project or cannot be
// written.
void WriteLookToProjectFile(const QString& fileName, const GameLook& look);

} // namespace quarmel
