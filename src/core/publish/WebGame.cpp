/*
 * Builds the web edition of the game. CopyWebTemplate copies the template's page files, pictures
 * and icon into the work folder, and the subclass then adds its content there. PackWebGame writes
 * the square icons and a web manifest into the page folder. It also writes an offline list naming
 * every other zip entry under a version that changes on each publish, then zips it all. Page files
 * land at the zip's root, while pictures keep their "res/drawable-mdpi/" prefix.
 */
#include "publish/WebGame.h"

#include "lang/LangStrings.h"
#include "publish/PictureCodec.h"
#include "publish/PublishPlan.h"
#include "util/Error.h"
#include "util/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <vector>
#include <zip.h>

namespace quarmel {

namespace {

const QString PagePart = QStringLiteral("assets/");
const QString PicturePart = QStringLiteral("res/drawable-mdpi/");
const QString IconFile = QStringLiteral("res/drawable/icon.png");
const QString ManifestName = QStringLiteral("manifest.webmanifest");
const QString OfflineName = QStringLiteral("offline.json");
// These sizes drive both the icon files written and the manifest's icon list, so the two stay in
// step.
constexpr int IconSizes[] = {192, 512};

QString iconName(int size) {
    return QStringLiteral("icon-%1.png").arg(size);
}

// The files below folder, as paths relative to it with "/" between folder names, sorted.
QStringList filesBelow(const QString& folder) {
    QStringList files;
    const QDir root(folder);
    // Hidden and system files are included so no template file is skipped; sorting fixes the order
    // of the list and of the zip.
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        files << root.relativeFilePath(entries.next());
    files.sort();
    return files;
}

void copyTemplateFile(const QString& source, const QString& dest) {
    if (!QFileInfo(source).isFile())
        throw Error(LangText(Text::TemplateNotCopied));
    QDir().mkpath(QFileInfo(dest).absolutePath());
    CopyFileSafely(source, dest);
}

// The icon fitted into a square of size pixels, centred on a transparent ground.
QImage squareIcon(const QImage& icon, int size) {
    // The square starts transparent, and the fitted icon is centred: a 200×100 icon at size 192
    // scales to 192×96 and is drawn at (0, 48).
    QImage square(size, size, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    const QImage fitted = icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&square);
    painter.drawImage((size - fitted.width()) / 2, (size - fitted.height()) / 2, fitted);
    return square;
}

void writeIcons(const QString& icon, const QString& page) {
    const QImage image = ImageFromPicture(DecodePicture(icon));
    for (const int size : IconSizes)
        EncodePicture(PictureFromImage(squareIcon(image, size)), page + iconName(size));
}

// The zip's entries: its name in the zip and the file it holds.
struct Entry {
    QString name;
    QString file;
};

std::vector<Entry> zipEntries(const QString& folder) {
    std::vector<Entry> entries;
    // Page files are named without their folder, so they sit at the zip's root, while pictures
    // keep their folder.
    for (const QString& name : filesBelow(folder + PagePart))
        entries.push_back({name, folder + PagePart + name});
    for (const QString& name : filesBelow(folder + PicturePart))
        entries.push_back({PicturePart + name, folder + PicturePart + name});
    return entries;
}

// Pictures and sounds are compressed already.
bool storedAsIs(const QString& name) {
    static const QStringList kinds = {QStringLiteral(".png"),  QStringLiteral(".jpg"),
                                      QStringLiteral(".jpeg"), QStringLiteral(".gif"),
                                      QStringLiteral(".webp"), QStringLiteral(".ogg"),
                                      QStringLiteral(".mp3")};
    return std::ranges::any_of(
        kinds, [&](const QString& kind) { return name.endsWith(kind, Qt::CaseInsensitive); });
}

struct ArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

bool addEntry(zip_t* archive, const Entry& entry) {
    // A length of -1 takes the whole file. libzip owns the source only once zip_file_add succeeds,
    // hence the explicit free on failure.
    zip_source_t* source =
        zip_source_file(archive, QFile::encodeName(entry.file).constData(), 0, -1);
    if (!source)
        return false;
    const zip_int64_t index =
        zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    const bool store = storedAsIs(entry.name);
    // Already compressed kinds are stored at level 0; everything else is deflated at level 9.
    return zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                    store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : 9) == 0;
}

void writeZip(const std::vector<Entry>& entries, const QString& path) {
    // The old file is removed first because ZIP_EXCL makes zip_open fail when the path exists.
    QFile::remove(path);
    int error = 0;
    std::unique_ptr<zip_t, ArchiveDiscard> archive(
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &error));
    // all_of stops at the first entry that fails. Throwing then lets the unique_ptr discard the
    // partial archive, so nothing is written.
    if (!archive || !std::ranges::all_of(entries, [&](const Entry& entry) {
            return addEntry(archive.get(), entry);
        }))
        throw Error(LangText(Text::PackingFailed));
    // zip_close writes the file; when it fails, the handle stays open for the unique_ptr to
    // discard, and any partial file is removed.
    if (zip_close(archive.get()) != 0) {
        QFile::remove(path);
        throw Error(LangText(Text::PackingFailed));
    }
    // A successful zip_close has freed the handle, so the unique_ptr must give it up without
    // discarding.
    archive.release(); // closed: nothing left to discard
}

} // namespace

void CopyWebTemplate(const QString& templateFolder, const QString& folder) {
    for (const QString& part : {PagePart, PicturePart}) {
        const QStringList files = filesBelow(templateFolder + part);
        // Each of the two parts must hold at least one file, or the template counts as not copied.
        if (files.isEmpty())
            throw Error(LangText(Text::TemplateNotCopied));
        for (const QString& name : files)
            copyTemplateFile(templateFolder + part + name, folder + part + name);
    }
    copyTemplateFile(templateFolder + IconFile, folder + IconFile);
}

void PackWebGame(const QString& folder, const QString& archive, const TPublishInfo& info) {
    const QString page = folder + PagePart;
    // Icons and manifest are written before the listing, so the offline list names them.
    writeIcons(folder + IconFile, page);
    WriteFileSafely(page + ManifestName, WebManifest(info.appName));
    // The old offline list is removed before listing, so the list never names itself; it is
    // written after and still goes into the zip.
    QFile::remove(page + OfflineName);
    QStringList files;
    for (const Entry& entry : zipEntries(folder))
        files << QString::fromLatin1(QUrl::toPercentEncoding(entry.name, "/"));
    WriteFileSafely(page + OfflineName, OfflineList(WebGameVersion(info), files));
    // The entries are gathered again so the zip also holds the offline list just written.
    writeZip(zipEntries(folder), archive);
}

QByteArray WebManifest(const QString& appName) {
    QJsonArray icons;
    for (const int size : IconSizes)
        icons.append(QJsonObject{{"src", iconName(size)},
                                 {"sizes", QStringLiteral("%1x%1").arg(size)},
                                 {"type", "image/png"}});
    const QJsonObject manifest{{"name", appName},
                               {"short_name", appName},
                               {"icons", icons},
                               {"start_url", "."},
                               {"scope", "."},
                               {"display", "fullscreen"},
                               {"background_color", "#000000"}};
    return QJsonDocument(manifest).toJson();
}

QByteArray OfflineList(const QString& version, const QStringList& files) {
    const QJsonObject list{{"version", version}, {"files", QJsonArray::fromStringList(files)}};
    return QJsonDocument(list).toJson();
}

QString WebGameVersion(const TPublishInfo& info) {
    // The version joins the package, the version code, the UTC time with milliseconds and eight
    // random hex digits, so it differs on every publish even with unchanged settings.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(FullPackageName(info.packagePrefix, info.packageName))
        .arg(info.versionCode)
        .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs))
        .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

} // namespace quarmel
