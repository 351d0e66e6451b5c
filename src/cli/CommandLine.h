#pragma once

#include "util/Error.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace quarmel {

// What the command-line tools share: their lines go to standard error, and every tool answers
// --help, --version and a malformed command line the same way.

void PrintLine(const QString& line);

// An Error after which a tool ends with an exit code of its own rather than 1.
class ExitCodeError : public Error {
public:
    ExitCodeError(const QString& message, int exitCode)
        : Error(message)
        , fExitCode(exitCode) {}
    int exitCode() const noexcept { return fExitCode; }

private:
    int fExitCode;
};

// The exit code a tool ends with after error: its own for an ExitCodeError, else 1.
int ExitCodeOf(const Error& error);

// Tells why the command line cannot be used and how to learn more; the exit code becomes 2.
void UsageError(const QString& why, int* exitCode);

// Parses arguments. True when the tool goes on; false after --help or --version was answered
// (exit code 0) or the command line was refused (exit code 2).
bool ReadCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                     const QString& program, int* exitCode);

} // namespace quarmel
