#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quarmel {

// What the command line asks for: create the project file from the pairs of a folder, give it
// the look of another file, or check its marks against its pictures.
struct ProjectRequest {
    enum class Action { Create, Look, Check };
    QString project;     // absolute path of the project file to create, change or check
    QString pairsFolder; // creating: absolute path of the folder of pictures
    bool detect = false; // creating: propose each pair's differences as its marks
    QString lookSource;  // look: absolute path of the settings or project file to copy from
    Action action = Action::Create;
    bool json = false; // checking: the findings as JSON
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

// Exit codes of a check: every difference is marked; a difference is unmarked.
inline constexpr int CheckPassed = 0;
inline constexpr int CheckFoundUnmarked = 3;

// Checks the request's project: the places where a pair's pictures differ and no mark covers
// them, and the marks on no difference, go to standard output, one line each or as one JSON
// array; a pair that cannot be checked is named on standard error and the other pairs are
// checked still. Returns CheckFoundUnmarked when a difference is unmarked, else CheckPassed.
// Raises Error, after the findings, when a pair could not be checked, and when the project
// cannot be read.
int RunProjectCheck(const ProjectRequest& request);

} // namespace quarmel
