#include "ProjectCommand.h"
#include "lang/LangStrings.h"
#include "util/Error.h"

#include <QCoreApplication>
#include <QTextStream>

// quarmel-project: creates a project file from a folder of picture pairs, optionally with the
// differences found in each pair marked, gives a project the look of another file, or checks
// that a project marks every difference.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quarmel-project"));
    quarmel::LoadLanguageStrings(quarmel::LangStrings(), 255,
                                 QStringLiteral("Language/English.lng"), QStringLiteral("Strings"));
    int exitCode = 0;
    const auto request = quarmel::ParseProjectRequest(app.arguments(), &exitCode);
    if (!request)
        return exitCode;
    try {
        if (request->action == quarmel::ProjectRequest::Action::Check)
            return quarmel::RunProjectCheck(*request);
        if (!request->lookSource.isEmpty()) {
            quarmel::RunLookRequest(*request);
            QTextStream(stderr) << "Written the look of " << request->lookSource << " into "
                                << request->project << Qt::endl;
            return 0;
        }
        const int pairs = quarmel::RunProjectRequest(*request);
        QTextStream(stderr) << "Written " << request->project << " with " << pairs << " pairs"
                            << Qt::endl;
        return 0;
    } catch (const quarmel::Error& error) {
        QTextStream(stderr) << error.message() << Qt::endl;
        return 1;
    }
}
