/*
 * Writes ZIP archives with libzip, either from a list of files under chosen entry names or from a
 * whole folder tree. Both public calls go through writeArchive, which opens a fresh archive and
 * lets a filling step queue entries through addFile. The actual writing happens at zip_close,
 * where a cancel flag can stop it. StoresEntry decides, from each entry name, whether addFile
 * stores or deflates it.
 */
#include "publish/PackageArchive.h"

#include "publish/CancelFlag.h"
#include "util/AppUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <memory>
#include <zip.h>

namespace quarmel {

namespace {

// Kinds of files that are compressed already: storing them again costs nothing.
bool isCompressedKind(const QString& fileName) {
    static const QSet<QString> kinds = {
        QStringLiteral("gif"),  QStringLiteral("png"), QStringLiteral("z"),
        QStringLiteral("zip"),  QStringLiteral("zoo"), QStringLiteral("arc"),
        QStringLiteral("lzh"),  QStringLiteral("arj"), QStringLiteral("taz"),
        QStringLiteral("tgz"),  QStringLiteral("lha"), QStringLiteral("rar"),
        QStringLiteral("ace"),  QStringLiteral("cab"), QStringLiteral("gz"),
        QStringLiteral("gzip"), QStringLiteral("jar"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("7zp"), QStringLiteral("mp3"),
        QStringLiteral("wmv"),  QStringLiteral("wma"), QStringLiteral("dvr-ms"),
        QStringLiteral("avi")};
    // Only the text after the last dot counts, lowercased: "Photo.JPG" gives "jpg" and is stored,
    // "a.tar.gz" gives "gz", and a name without a dot is not stored by this test.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot >= 0 && kinds.contains(fileName.mid(dot + 1).toLower());
}

struct ArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscard>;

bool addFile(zip_t* archive, const QString& path, const QString& name, bool store) {
    zip_source_t* source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
    if (!source)
        return false;
    const zip_int64_t index =
        zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // A source that zip_file_add did not take stays the caller's to free; the add fails this
        // way also when name is already in the archive.
        zip_source_free(source);
        return false;
    }
    return zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                    store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : 9) == 0;
}

// Adds every file below folder (entry names relative to root), and an entry of its own for
// each folder that holds nothing.
bool addTree(zip_t* archive, const QDir& root) {
    const auto filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QDirIterator entries(root.path(), filters, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        const QString name = root.relativeFilePath(entry.filePath());
        if (entry.isDir()) {
            // Uses the same filters as the walk, so a folder holding only hidden files is not
            // empty and gets no entry of its own.
            const bool empty = QDir(entry.filePath()).isEmpty(filters);
            if (empty &&
                zip_dir_add(archive, (name + u'/').toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
                return false;
            continue;
        }
        if (!addFile(archive, entry.filePath(), name, StoresEntry(name)))
            return false;
    }
    return true;
}

// Makes a new archive at archivePath, fills it with add and closes it; false (and no file)
// when any of it fails.
template <typename Fill>
bool writeArchive(const QString& archivePath, const TCancelFlag* cancel, const Fill& add) {
    // The old file goes first because ZIP_EXCL makes zip_open fail on any file still there, so a
    // removal that failed also ends in false.
    QFile::remove(archivePath);
    int error = 0;
    Archive archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_EXCL, &error));
    if (!archive || !add(archive.get()))
        return false;
    if (cancel) {
        const auto stop = [](zip_t*, void* flag) {
            return static_cast<const TCancelFlag*>(flag)->cancelled() ? 1 : 0;
        };
        // Registered after filling, since reading and compressing every file happens inside
        // zip_close; a nonzero return from the callback makes zip_close fail.
        zip_register_cancel_callback_with_state(archive.get(), stop, nullptr,
                                                const_cast<TCancelFlag*>(cancel));
    }
    // On failure the archive stays open and the unique_ptr discards it.
    if (zip_close(archive.get()) != 0) {
        QFile::remove(archivePath);
        return false;
    }
    archive.release(); // closed: nothing left to discard
    return true;
}

} // namespace

// "assets/level1.txt" and "resources.arsc" are stored, "res/icon.png" is stored by its extension,
// and "classes.dex" is deflated. Only the part after the last slash is checked, so a dot in a
// folder name is not taken for an extension.
bool StoresEntry(const QString& name) {
    // Android 11 and later map the resource table straight from the package.
    return name.startsWith(QLatin1String("assets/")) || name == QLatin1String("resources.arsc") ||
           isCompressedKind(name.mid(name.lastIndexOf(u'/') + 1));
}

bool PackEntries(const std::vector<ArchiveEntry>& entries, const QString& archivePath,
                 const TCancelFlag* cancel) {
    // Entries go in vector order; the first file that cannot be read or added stops the whole
    // archive.
    return writeArchive(archivePath, cancel, [&](zip_t* archive) {
        for (const ArchiveEntry& entry : entries) {
            if (!addFile(archive, entry.source, entry.name, entry.store))
                return false;
        }
        return true;
    });
}

bool PackFolder(const QString& workFolder, const QString& archivePath, const TCancelFlag* cancel) {
    // The trailing slash keeps "/work2/out.zip" from counting as inside "/work". Refusing an
    // archivePath inside the folder keeps the archive being written out of the files it packs.
    const QString folder = QDir(workFolder).absolutePath() + u'/';
    if (!QFileInfo(folder).isDir() || QFileInfo(archivePath).absoluteFilePath().startsWith(folder))
        return false;
    return writeArchive(archivePath, cancel,
                        [&](zip_t* archive) { return addTree(archive, QDir(folder)); });
}

} // namespace quarmel
