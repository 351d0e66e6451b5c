/*
 * Registers the game URL scheme before the application object, as Qt WebEngine needs custom
 * schemes registered that early, then loads the settings and language strings. A later start hands
 * its project to the running instance and ends. The first instance listens for such requests,
 * catches termination signals, builds the main window and routes both to it, offers recovery,
 * opens the project from the command line and runs the event loop.
 */
#include "dialogs/ErrorGuard.h"
#include "editor/Application.h"
#include "editor/DesktopStart.h"
#include "editor/InstanceChannel.h"
#include "editor/MainWindow.h"
#include "editor/TerminationSignals.h"
#include "lang/LangStrings.h"
#include "preview/GameScheme.h"
#include "settings/User.h"
#include "wizard/Keyring.h"
#include "wizard/StorePasswords.h"

#include <QTimer>

int main(int argc, char* argv[]) {
    using namespace quarmel;
    RegisterGameScheme();
    TQuarmelApplication app(argc, argv);
    const QString project = ProjectArgument(app.arguments());
    UserSettings().LoadConfigs();
    LoadLanguageStrings(LangStrings(), LastLangEntry, QStringLiteral("Language/English.lng"),
                        QStringLiteral("Strings"));
    // A second start while the program runs for this user hands its project to the running
    // editor and ends, silently.
    if (!app.claimSingleInstance()) {
        if (!project.isEmpty())
            TInstanceChannel::Send(project);
        return 0;
    }
    TInstanceChannel channel;
    channel.listen();
    TTerminationSignals termination;
    // The settings are saved only when a password was moved to the keyring; the save runs inside
    // RunReporting with no parent widget.
    if (MoveStorePasswordToKeyring(UserSettings(), Keyring()))
        RunReporting(nullptr, [] { UserSettings().SaveConfigs(); });

    TfrmMain window;
    QObject::connect(&channel, &TInstanceChannel::openRequested, &window,
                     [&window](const QString& fileName) { OpenFromDesktop(window, fileName); });
    QObject::connect(&termination, &TTerminationSignals::received, &window,
                     [&window] { EndOnTermination(window); });
    window.showMaximized();
    window.offerRecovery();
    // Opened after offerRecovery has returned.
    if (!project.isEmpty())
        OpenFromDesktop(window, project);
    // The zero-delay timer runs preparePreview once the event loop starts, after the window is
    // shown.
    QTimer::singleShot(0, &window, &TfrmMain::preparePreview);
    return app.exec();
}
