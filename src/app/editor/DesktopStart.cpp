/*
 * Handles program start and end as the desktop drives them. It reads the project path from the
 * command line. It brings the editor forward to open a file handed over later. It writes a
 * recovery copy before a forced exit. While a modal dialog is open, OpenFromDesktop re-arms a
 * timer and calls itself again until no dialog remains. That timer is tied to the window, so no
 * retry fires after the window is gone.
 */
#include "editor/DesktopStart.h"

#include "dialogs/ErrorGuard.h"
#include "editor/Autosave.h"
#include "editor/MainWindow.h"
#include "editor/ProjectCommands.h"
#include "util/Error.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>

namespace quarmel {

namespace {

// Pause between two checks for an open modal dialog.
constexpr int ModalRetryMs = 500;

} // namespace

QString ProjectArgument(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Makes find-the-difference games for Android phones."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("project"),
                                 QStringLiteral("The project file to open."),
                                 QStringLiteral("[GAME.xml]"));
    // process() prints and exits for --help, --version and unknown options, so the code below only
    // runs after a clean parse.
    parser.process(arguments);
    const QStringList positional = parser.positionalArguments();
    // Only the first positional argument counts. A relative name is resolved against the current
    // folder here, so it keeps naming the same file when passed elsewhere.
    return positional.isEmpty() ? QString() : QFileInfo(positional.first()).absoluteFilePath();
}

void OpenFromDesktop(TfrmMain& window, const QString& fileName) {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
        // fileName is captured by value because the caller's string may be gone when the timer
        // fires.
        QTimer::singleShot(ModalRetryMs, &window,
                           [&window, fileName] { OpenFromDesktop(window, fileName); });
        return;
    }
    // Only a minimized window is re-shown; a normal or maximized one keeps its size.
    if (window.isMinimized())
        window.showMaximized();
    window.raise();
    window.activateWindow();
    // A failing open is shown as an error over the window instead of escaping into the event loop.
    RunReporting(&window, [&] { window.projectCommands().openRecent(fileName); });
}

void EndOnTermination(TfrmMain& window) {
    if (window.projectCommands().isModified()) {
        try {
            // The copy is written only when there are unsaved changes; an unmodified project has
            // nothing to recover.
            window.autosave().writeNow();
        } catch (const Error&) {
            // Nobody is left to tell: the copy written last stays.
        }
    }
    // Leaves the event loop with code 0 even if writing the copy failed.
    QCoreApplication::exit(0);
}

} // namespace quarmel
