#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace quarmel {

class TProjectCommands;

// A recovery copy another editor left behind when it ended without closing.
struct TRecoveryCopy {
    QString copyFile;    // the copy of the project
    QString infoFile;    // what the copy belongs to
    QString projectFile; // the project's own file; empty for a project never saved
    QString name;        // the application name in the copy
    QDateTime saved;
};

// Keeps a recovery copy of the open project: written a while after a change, so that a crash
// or a kill loses little, and removed once the project is saved or closed cleanly. The copy
// lives in a folder of the user's data, never over the project file; each running editor has
// a copy of its own, held by a lock file for the editor's lifetime.
class TAutosave : public QObject {
    Q_OBJECT
public:
    // The folder of the copies beside the user's data.
    static QString DefaultFolder();
    // The wait after a change that the preferences file sets ("Autosave/delaySeconds", from 1
    // to 60), 30 seconds when it sets none.
    static std::chrono::milliseconds PreferredDelay(const QString& preferencesFile);

    // Copies project into folder; a change is copied within delay.
    TAutosave(TProjectCommands& project, const QString& folder, std::chrono::milliseconds delay,
              QObject* parent = nullptr);

    // This editor's copy of the project and the file telling what it belongs to.
    QString copyFile() const;
    QString infoFile() const;
    // Whether a change waits to be copied.
    bool isPending() const { return fTimer.isActive(); }

    // A change: the copy follows within the delay (the first change since the last copy
    // starts the wait, so that steady editing still gets copied).
    void schedule();
    // Writes the copy now. Raises Error, leaving any earlier copy whole, when it cannot.
    void writeNow();
    // Removes the copy and forgets the changes waiting.
    void discard();

    // The copies of editors no longer running, newest first. Each stays locked for this editor
    // until restored or dropped, so that no other editor offers it meanwhile.
    std::vector<TRecoveryCopy> takeOrphans();
    // Restores the copy as the open project (its original file kept, its changes to save) and
    // makes it this editor's own copy. Raises Error, the copy kept, when it cannot be read.
    void restore(const TRecoveryCopy& copy);
    // Removes a copy taken by takeOrphans.
    void drop(const TRecoveryCopy& copy);
    // Leaves the copies taken by takeOrphans to the next editor that starts.
    void releaseOrphans();

signals:
    // A copy could not be written; the message says why.
    void failed(const QString& message);

private:
    void writeInfo() const;

    TProjectCommands& fProject;
    QString fFolder;
    QString fId;
    QLockFile fLock;
    QTimer fTimer;
    std::map<QString, std::unique_ptr<QLockFile>> fOrphanLocks; // by info file
};

// At start: offers each copy left by an editor that ended without closing, newest first, to be
// restored or discarded, naming its project and when it was saved. Stops at the first restored.
void OfferRecovery(TAutosave& autosave, QWidget* parent);

} // namespace quarmel
