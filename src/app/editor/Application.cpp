/*
 * Sets up the application's name, desktop file name and a per-user lock file that keeps a second
 * instance from claiming it. Each event passes through notify, which shows an escaping Error or
 * standard exception as a critical message instead of ending the program.
 */
#include "editor/Application.h"

#include "dialogs/Prompter.h"
#include "util/Error.h"

#include <QDir>
#include <QStandardPaths>

namespace quarmel {

namespace {

QString lockFilePath() {
    // The runtime folder belongs to the user; where the platform has none, the temporary folder
    // serves.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/Quarmel.lock");
}

} // namespace

QString EditorPreferencesFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/Editor.conf");
}

TQuarmelApplication::TQuarmelApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , fInstanceLock(lockFilePath()) {
    setApplicationName(QStringLiteral("Quarmel"));
    setDesktopFileName(QStringLiteral(QUARMEL_APP_ID));
    // With 0, only a lock whose owning process is gone counts as stale, never one that is merely
    // old.
    fInstanceLock.setStaleLockTime(0);
}

bool TQuarmelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Error& error) {
        Prompter().message(activeWindow(), QMessageBox::Critical, error.message(), QMessageBox::Ok);
    } catch (const std::exception& error) {
        Prompter().message(activeWindow(), QMessageBox::Critical,
                           QString::fromLocal8Bit(error.what()), QMessageBox::Ok);
    }
    // Reached only after a caught exception, so the event counts as unhandled.
    return false;
}

bool TQuarmelApplication::claimSingleInstance() {
    return fInstanceLock.tryLock(0);
}

} // namespace quarmel
