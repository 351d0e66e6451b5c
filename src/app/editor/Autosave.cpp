#include "editor/Autosave.h"

#include "dialogs/ErrorGuard.h"
#include "dialogs/Prompter.h"
#include "editor/ProjectCommands.h"
#include "lang/LangStrings.h"
#include "settings/User.h"
#include "util/Error.h"
#include "util/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>

namespace quarmel {

namespace {

const QString CopySuffix = QStringLiteral(".xml");
const QString InfoSuffix = QStringLiteral(".json");
const QString LockSuffix = QStringLiteral(".lock");

// The copy's files share a name: <id>.xml, <id>.json and the lock <id>.lock.
QString stem(const QString& infoFile) {
    return infoFile.left(infoFile.size() - InfoSuffix.size());
}

std::unique_ptr<QLockFile> makeLock(const QString& file) {
    auto lock = std::make_unique<QLockFile>(file);
    // Only a lock whose editor is gone is taken over, however old it is.
    lock->setStaleLockTime(0);
    return lock;
}

// The copy the info file describes; saved stays invalid when the file cannot be read.
TRecoveryCopy readInfo(const QString& infoFile) {
    TRecoveryCopy copy;
    copy.infoFile = infoFile;
    copy.copyFile = stem(infoFile) + CopySuffix;
    QFile file(infoFile);
    if (!file.open(QIODevice::ReadOnly))
        return copy;
    const QJsonObject info = QJsonDocument::fromJson(file.readAll()).object();
    copy.projectFile = info.value(QLatin1String("project")).toString();
    copy.name = info.value(QLatin1String("name")).toString();
    copy.saved = QDateTime::fromString(info.value(QLatin1String("saved")).toString(), Qt::ISODate);
    return copy;
}

} // namespace

QString TAutosave::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/Recovery");
}

std::chrono::milliseconds TAutosave::PreferredDelay(const QString& preferencesFile) {
    const QSettings preferences(preferencesFile, QSettings::IniFormat);
    const int seconds = preferences.value(QStringLiteral("Autosave/delaySeconds"), 30).toInt();
    return std::chrono::seconds(std::clamp(seconds, 1, 60));
}

TAutosave::TAutosave(TProjectCommands& project, const QString& folder,
                     std::chrono::milliseconds delay, QObject* parent)
    : QObject(parent)
    , fProject(project)
    , fFolder(folder)
    , fId(QUuid::createUuid().toString(QUuid::WithoutBraces))
    , fLock(folder + u'/' + fId + LockSuffix) {
    QDir().mkpath(fFolder);
    // Without its lock the copy would look abandoned to another editor; writeNow says so.
    fLock.tryLock(0);
    fTimer.setSingleShot(true);
    fTimer.setInterval(delay);
    connect(&fTimer, &QTimer::timeout, this, [this] {
        try {
            writeNow();
        } catch (const Error& error) {
            emit failed(error.message());
        }
    });
    connect(&fProject, &TProjectCommands::edited, this, &TAutosave::schedule);
    // Saved, or replaced after the unsaved-changes question: nothing left to recover.
    connect(&fProject, &TProjectCommands::settled, this, &TAutosave::discard);
}

QString TAutosave::copyFile() const {
    return fFolder + u'/' + fId + CopySuffix;
}

QString TAutosave::infoFile() const {
    return fFolder + u'/' + fId + InfoSuffix;
}

void TAutosave::schedule() {
    if (!fTimer.isActive())
        fTimer.start();
}

void TAutosave::writeNow() {
    fTimer.stop();
    if (!fLock.isLocked() && !fLock.tryLock(0))
        throw Error(LangText(Text::CannotWriteFile, fLock.fileName()));
    // The copy first, then what it belongs to: an info file always describes a whole copy.
    fProject.writeCopy(copyFile());
    writeInfo();
}

void TAutosave::writeInfo() const {
    const QJsonObject info{
        {QStringLiteral("project"), fProject.projectPath()},
        {QStringLiteral("name"), fProject.document().package().ApplicationName},
        {QStringLiteral("saved"), QDateTime::currentDateTime().toString(Qt::ISODate)},
    };
    WriteFileSafely(infoFile(), QJsonDocument(info).toJson(), true);
}

void TAutosave::discard() {
    fTimer.stop();
    QFile::remove(infoFile());
    QFile::remove(copyFile());
}

std::vector<TRecoveryCopy> TAutosave::takeOrphans() {
    std::vector<TRecoveryCopy> copies;
    const QDir folder(fFolder);
    // Every editor that left a copy or a lock, this one's own aside.
    QSet<QString> bases;
    for (const QString& name : folder.entryList({u'*' + InfoSuffix, u'*' + LockSuffix}))
        bases << folder.filePath(QFileInfo(name).completeBaseName());
    bases.remove(fFolder + u'/' + fId);
    for (const QString& base : std::as_const(bases)) {
        const QString infoFile = base + InfoSuffix;
        if (fOrphanLocks.count(infoFile))
            continue;
        auto lock = makeLock(base + LockSuffix);
        if (!lock->tryLock(0))
            continue; // another editor's, still running
        if (!QFileInfo::exists(infoFile)) {
            // Ended before its first whole copy: nothing to offer, the lock goes with it.
            QFile::remove(base + CopySuffix);
            continue;
        }
        fOrphanLocks[infoFile] = std::move(lock);
        copies.push_back(readInfo(infoFile));
    }
    std::sort(copies.begin(), copies.end(),
              [](const TRecoveryCopy& a, const TRecoveryCopy& b) { return a.saved > b.saved; });
    return copies;
}

void TAutosave::restore(const TRecoveryCopy& copy) {
    fProject.restoreProject(copy.copyFile, copy.projectFile);
    // The restored changes are this editor's to keep now: copied before the old copy goes.
    writeNow();
    drop(copy);
}

void TAutosave::drop(const TRecoveryCopy& copy) {
    QFile::remove(copy.infoFile);
    QFile::remove(copy.copyFile);
    fOrphanLocks.erase(copy.infoFile);
}

void TAutosave::releaseOrphans() {
    fOrphanLocks.clear();
}

void OfferRecovery(TAutosave& autosave, QWidget* parent) {
    const std::vector<TRecoveryCopy> copies = autosave.takeOrphans();
    for (const TRecoveryCopy& copy : copies) {
        const QString file = copy.projectFile.isEmpty()
                                 ? LangText(Text::NeverSaved)
                                 : QDir::toNativeSeparators(copy.projectFile);
        const QString when = QLocale().toString(copy.saved, QLocale::LongFormat);
        const auto answer = Prompter().choice(
            parent, QMessageBox::Question, LangText(Text::RecoveryQuestion, copy.name, file, when),
            {{QMessageBox::Open, LangText(Text::RestoreButton)},
             {QMessageBox::Discard, LangText(Text::DiscardButton)}});
        if (answer == QMessageBox::Discard) {
            autosave.drop(copy);
            continue;
        }
        if (answer == QMessageBox::Open && RunReporting(parent, [&] { autosave.restore(copy); }))
            break;
    }
    // The copies not asked about wait for the next start.
    autosave.releaseOrphans();
}

} // namespace quarmel
