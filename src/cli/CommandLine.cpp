/*
 * Holds the helpers every command-line tool shares. Messages go to standard error through
 * PrintLine. Usage errors set exit code 2. ReadCommandLine answers --help and --version with exit
 * code 0. A tool calls ReadCommandLine first and stops with *exitCode whenever it returns false.
 */
#include "CommandLine.h"

#include "util/AppUtils.h"

#include <QTextStream>

namespace quarmel {

void PrintLine(const QString& line) {
    QTextStream(stderr) << line << Qt::endl;
}

int ExitCodeOf(const Error& error) {
    // Any Error that is not an ExitCodeError ends the tool with 1.
    const auto* own = dynamic_cast<const ExitCodeError*>(&error);
    return own ? own->exitCode() : 1;
}

void UsageError(const QString& why, int* exitCode) {
    PrintLine(why);
    PrintLine(QStringLiteral("Try --help."));
    *exitCode = 2;
}

bool ReadCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                     const QString& program, int* exitCode) {
    if (!parser.parse(arguments)) {
        UsageError(parser.errorText(), exitCode);
        return false;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version"))) {
        // Help and version text go to standard output, unlike PrintLine. With both options set,
        // help wins.
        QTextStream(stdout) << (parser.isSet(QStringLiteral("help"))
                                    ? parser.helpText()
                                    : QStringLiteral("%1 %2\n").arg(program, GetVersionText()));
        *exitCode = 0;
        return false;
    }
    return true;
}

} // namespace quarmel
