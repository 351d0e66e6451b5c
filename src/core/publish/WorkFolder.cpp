#include "publish/WorkFolder.h"

#include "lang/LangStrings.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace quarmel {

namespace {

QString namePrefix(const QString& kind) {
    return QStringLiteral("quarmel-") + kind + u'-';
}

const QString InUseName = QStringLiteral("in-use.lock");
const QString KeptName = QStringLiteral("kept");
// A folder without its lock is a publish killed between making the folder and locking it, or
// one that is about to lock it: only an old one is left over.
constexpr qint64 UnlockedAgeSeconds = 3600;

bool isPrivateFolderOfThisUser(const QFileInfo& folder) {
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    return folder.isDir() && !folder.isSymLink() && folder.ownerId() == ::geteuid() &&
           (folder.permissions() & ownerOnly) == ownerOnly && !(folder.permissions() & others);
}

bool isLeftOver(const QFileInfo& folder) {
    const QDir dir(folder.filePath());
    if (dir.exists(KeptName))
        return false;
    if (!dir.exists(InUseName))
        return folder.lastModified().secsTo(QDateTime::currentDateTime()) > UnlockedAgeSeconds;
    // The lock of a running publish is held; one whose process is gone is taken.
    QLockFile lock(dir.filePath(InUseName));
    lock.setStaleLockTime(0);
    return lock.tryLock(0);
}

} // namespace

TWorkFolder::TWorkFolder(const QString& parent, const QString& kind)
    : fFolder(IncludePathDelimiter(parent) + namePrefix(kind) + QStringLiteral("XXXXXX"))
    , fInUse(fFolder.filePath(InUseName)) {
    fInUse.setStaleLockTime(0);
    if (!fFolder.isValid() || !isPrivateFolderOfThisUser(QFileInfo(fFolder.path())) ||
        !fInUse.tryLock(0))
        throw Error(LangText(Text::NoWorkFolder, parent));
}

QString TWorkFolder::path() const {
    return fFolder.path() + u'/';
}

void TWorkFolder::keep() {
    QFile mark(path() + KeptName);
    mark.open(QIODevice::WriteOnly);
    fFolder.setAutoRemove(false);
}

void TWorkFolder::RemoveStale(const QString& parent, const QString& kind) {
    const QFileInfoList entries = QDir(parent).entryInfoList(
        {namePrefix(kind) + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (isPrivateFolderOfThisUser(entry) && isLeftOver(entry))
            DeleteFolderTree(entry.filePath());
    }
}

} // namespace quarmel
