#pragma once

#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

namespace quarmel {

// The private folder one publish (or one game preview) works in: made by this user, under a
// name nobody can foresee, open to this user alone (mode 0700), so that no other user of the
// machine can read or swap what goes into the package and two publishes never share one. It is
// removed with everything in it when the object goes, unless it is kept for inspection.
class TWorkFolder {
public:
    // Makes the folder below parent, named "quarmel-" + kind + "-" and a random tail. Raises
    // Error when no private folder can be made there.
    explicit TWorkFolder(const QString& parent, const QString& kind = QStringLiteral("publish"));
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;

    // The folder, ending in a separator.
    QString path() const;
    // Leaves the folder behind: neither this object nor a later RemoveStale removes it.
    void keep();

    // Removes the work folders of the kind below parent that this user's earlier publishes
    // left behind (a publish that was killed cannot clean up). Folders of other users, kept
    // folders and folders of publishes still running stay.
    static void RemoveStale(const QString& parent, const QString& kind = QStringLiteral("publish"));

private:
    QTemporaryDir fFolder;
    QLockFile fInUse; // unlocked (its file removed) before the folder goes
};

} // namespace quarmel
