#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace quarmel {

// The program folder, where Language/, Resources/ and Tools/ lie: the folder of the running
// executable unless SetProgramFolder chose another. Ends in a separator.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// Runs a command line (first token the program, quoted by the rules of QuoteArgument) in
// workingFolder (the program folder when empty) and returns everything it printed, standard
// output and standard error merged in order. standardInput is all the program reads on its
// standard input. exitCode receives the exit status, -1 when the program crashed. whileWaiting,
// when set, is called every few milliseconds while the program runs (a window keeps itself
// painted with it); what it raises kills the program and is raised again. Raises Error with the
// system's text when the program cannot be started.
QString RunCommand(const QString& commandLine, const QString& workingFolder = {},
                   int* exitCode = nullptr, const QByteArray& standardInput = {},
                   const std::function<void()>& whileWaiting = {});

// The environment of every program the tools start: the system's, with LC_ALL set to a UTF-8
// locale of this machine when the system's character set is not UTF-8, so that names outside
// ASCII reach them intact.
QProcessEnvironment ToolEnvironment(const QProcessEnvironment& system);

// Splits a command line into arguments: blanks separate, double quotes group (an empty pair
// gives an empty argument), 2n backslashes before a quote give n backslashes and a quote
// that groups, 2n+1 give n backslashes and a literal quote; other backslashes are literal.
QStringList SplitCommandLine(const QString& commandLine);

// The value enclosed in double quotes so that SplitCommandLine gives it back exactly.
// A value without quotes or backslashes is simply enclosed: "value".
QString QuoteArgument(const QString& value);

// Opens a file, folder, document or link with the desktop's opener. "explorer.exe" as file
// opens the folder given as parameters. Relative paths are taken from the program folder.
void ShellOpen(const QString& file, const QString& parameters = {});

// Removes a folder with everything in it; true when the folder itself is gone. Stops at the
// first entry that cannot be removed. Symbolic links are removed, never followed.
bool DeleteFolderTree(const QString& folder);

// Copies every file and sub-folder of source into destination (created when missing).
// Existing files are replaced, an existing sub-folder of the same name is replaced whole,
// ".svn" folders are never copied. Returns false when a folder cannot be made; a file that
// cannot be copied raises Error with the reason (CopyFileSafely).
bool CopyFolderTree(const QString& source, const QString& destination);

// Appends "/" to a non-empty text that does not already end in one.
QString IncludePathDelimiter(const QString& path);

// The system's temporary folder, ending in a separator.
QString GetTempFolder();

// Appends the pieces of text between delimiters to list; nothing for an empty text.
void SplitString(const QString& text, const QString& delimiter, QStringList* list);

struct VersionNumbers {
    std::uint16_t major = 0, minor = 0, release = 0, build = 0;
    bool preRelease = false;
};
VersionNumbers GetFileVersionNumbers();
// "major.minor.release " with "Beta" appended for a pre-release build.
QString GetVersionText();

// The file name without folder and extension.
QString ExtractFileNameNoExt(const QString& path);
// The file name part of a path.
QString ExtractFileName(const QString& path);
// The folder part of a path, ending in a separator (empty when the path has no folder).
QString ExtractFilePath(const QString& path);

// The text with the letters A to Z lowered; every other character stays as it is.
QString LowerAsciiLetters(QString text);

// Removes the nine characters file names may not hold: / \ : * ? " < > |
QString MakeValidFileName(const QString& text);
// False when text holds a character of code 128 or above or one of " * < > ? |
bool IsValidPathText(const QString& text);

// Reads optional leading blanks, an optional sign and decimal digits with nothing after them,
// within the signed 32-bit range.
bool ParseInt32(const QString& text, std::int32_t* value);

// Fills "%s" and "%d" placeholders in order with the given values.
QString FormatText(const QString& pattern, const QStringList& values);
inline QString FormatArgument(const QString& value) {
    return value;
}
inline QString FormatArgument(const char* value) {
    return QString::fromUtf8(value);
}
inline QString FormatArgument(std::int64_t value) {
    return QString::number(value);
}
inline QString FormatArgument(int value) {
    return QString::number(value);
}
inline QString FormatArgument(unsigned value) {
    return QString::number(value);
}

} // namespace quarmel
