#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quarmel {

// What the command line asks for: create the project file from the pairs of a folder, or give
// it the look of another file.
struct ProjectRequest {
    QString project;     // absolute path of the project file to create or change
    QString pairsFolder; // absolute path of the folder of pictures
    bool detect = false; // propose each pair's differences as its marks
    QString lookSource;  // look: absolute path of the settings or project file to copy from
};

// Reads the arguments; on a mistake or --help, returns nothing after printing why or the help.
std::optional<ProjectRequest> ParseProjectRequest(const QStringList& arguments, int* exitCode);

// Creates the request's project file; progress lines go to standard error. Raises Error,
// having written nothing, when the file exists, the folder holds no pairs or a pair's
// differences cannot be found. Returns the number of pairs written.
int RunProjectRequest(const ProjectRequest& request);

// Puts the look of the request's settings or project file into its project file, written
// atomically. Raises Error, the project file unchanged, when either file cannot be read or is
// no settings or project file, or the source project holds no look of its own.
void RunLookRequest(const ProjectRequest& request);

} // namespace quarmel
