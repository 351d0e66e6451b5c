/*
 * Runs the publish command: it loads the language strings, looks for a Java runtime, reads the raw
 * arguments into a request, and publishes it, printing the written package or the error.
 */
#include "CommandLine.h"
#include "PublishCommand.h"
#include "lang/LangStrings.h"
#include "tools/JavaRuntime.h"
#include "util/Error.h"

#include <QCoreApplication>
#include <QTextStream>

// quarmel-publish: publishes a project file from the command line, as the editor's Build does.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quarmel-publish"));
    quarmel::LoadLanguageStrings(quarmel::LangStrings(), quarmel::LastLangEntry,
                                 QStringLiteral("Language/English.lng"), QStringLiteral("Strings"));
    quarmel::FindJre();
    int exitCode = 0;
    const auto request =
        quarmel::ParsePublishRequest(quarmel::SystemArguments(argc, argv), &exitCode);
    if (!request)
        return exitCode;
    try {
        const QString package = quarmel::RunPublishRequest(*request);
        QTextStream(stderr) << "Written " << package << Qt::endl;
        return 0;
    } catch (const quarmel::Error& error) {
        QTextStream(stderr) << error.message() << Qt::endl;
        // The exit code is taken from the error itself, so a strict refusal can exit with its own
        // code.
        return quarmel::ExitCodeOf(error);
    }
}
