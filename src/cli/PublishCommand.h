#pragma once

#include "publish/AppBundle.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quarmel {

// What the command line asks for.
struct PublishRequest {
    QString project;
    QString settingsFile; // its look replaces the project's; the user's settings file when empty
    QString out;          // the project's output package when empty
    QString keyStore;     // the project's key store when empty
    QString storePassword;
    QString alias;       // the key store's file name, lower case, when empty
    QString keyPassword; // the store password when empty
    bool createKeyStore = false;
    QString owner; // certificate owner of a new key store
    int validityYears = 25;
    std::optional<int> versionCode;
    QString versionName;
    bool keepWorkFolder = false;          // keep the work folder for inspection
    std::optional<TPackageFormat> format; // from the output's extension when not given
    std::optional<bool> compactPictures;  // the look's choice when not given
    bool strict = false;                  // refuse a project with a difference no mark covers
};

// The program's arguments as text. File names are the system's bytes, which need not be
// valid text: a path whose folder name cannot be told as text is given through an open
// handle of that folder ("/proc/self/fd/N/name"), which this program and the tools it starts
// share.
QStringList SystemArguments(int argc, char* argv[]);

// Reads the arguments; on a mistake or --help, returns nothing after printing why or the help.
std::optional<PublishRequest> ParsePublishRequest(const QStringList& arguments, int* exitCode);

// Exit code of a publish refused because a pair has a difference no mark covers.
inline constexpr int UnmarkedDifferenceExit = 3;

// Publishes the request's project; progress lines go to standard error. Each place where a
// pair's pictures differ and no mark covers it is warned about; when the request is strict,
// such a place (or a pair that cannot be checked) refuses the publish before anything is
// written, raising ExitCodeError with UnmarkedDifferenceExit. Raises Error.
QString RunPublishRequest(const PublishRequest& request);

} // namespace quarmel
