#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quarmel {

// What the command line asks for: create the project file from the pairs of a folder.
struct ProjectRequest {
    QString project;     // absolute path of the project file to create
    QString pairsFolder; // absolute path of the folder of pictures
    bool detect = false; // propose each pair's differences as its marks
};

// Reads the arguments; on a mistake or --help, returns nothing after printing why or the help.
std::optional<ProjectRequest> ParseProjectRequest(const QStringList& arguments, int* exitCode);

// Creates the request's project file; progress lines go to standard error. Raises Error,
// having written nothing, when the file exists, the folder holds no pairs or a pair's
// differences cannot be found. Returns the number of pairs written.
int RunProjectRequest(const ProjectRequest& request);

} // namespace quarmel
