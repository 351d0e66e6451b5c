#include "CommandLine.h"
#include "PublishCommand.h"
#include "lang/LangStrings.h"
#include "publish/CancelFlag.h"
#include "tools/JavaRuntime.h"
#include "util/Error.h"

#include <QCoreApplication>
#include <QTextStream>
#include <csignal>

namespace {

quarmel::TCancelFlag stopRequest;
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void requestStop(int signal) {
    stopSignal = signal;
    stopRequest.cancel();
}

// Ctrl+C and SIGTERM stop the publish: its tools are killed and nothing it wrote is left.
void stopOnSignals() {
    struct sigaction action = {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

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
    stopOnSignals();
    try {
        const QString package = quarmel::RunPublishRequest(*request, &stopRequest);
        QTextStream(stderr) << "Written " << package << Qt::endl;
        return 0;
    } catch (const quarmel::Error& error) {
        QTextStream(stderr) << error.message() << Qt::endl;
        // A stopped program ends as the signal would have ended it: 130 for Ctrl+C.
        return stopSignal != 0 ? 128 + stopSignal : quarmel::ExitCodeOf(error);
    }
}
