#include "publish/PictureCache.h"

#include "publish/PictureCodec.h"
#include "util/Error.h"
#include "util/SafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/stat.h>

namespace quarmel {

namespace {

// Changes whenever the codec writes other bytes for the same picture.
constexpr char ConversionVersion[] = "1";
constexpr qsizetype ChecksumBytes = 32;

QByteArray checksum(QByteArrayView data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

// The picture a kept conversion holds, empty when it is missing or damaged.
QByteArray readKept(const QString& kept) {
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(kept);
    } catch (const Error&) {
        return {};
    }
    if (bytes.size() <= ChecksumBytes)
        return {};
    const QByteArrayView picture(bytes.constData(), bytes.size() - ChecksumBytes);
    if (checksum(picture) != bytes.right(ChecksumBytes))
        return {};
    bytes.chop(ChecksumBytes);
    return bytes;
}

// Marks a kept conversion as just used.
void touch(const QString& kept) {
    ::utimensat(AT_FDCWD, QFile::encodeName(kept).constData(), nullptr, 0);
}

} // namespace

QString TPictureCache::UserFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/quarmel/pictures/");
}

TPictureCache::TPictureCache(QString folder, std::int64_t limit)
    : fFolder(std::move(folder))
    , fLimit(limit) {}

void TPictureCache::convert(const QString& source, const QString& dest) const {
    if (!QFileInfo(source).isFile()) {
        ConvertPicture(source, dest); // tells what is wrong with it
        return;
    }
    QCryptographicHash key(QCryptographicHash::Sha256);
    key.addData(ReadWholeFile(source));
    key.addData(QFileInfo(dest).suffix().toLower().toUtf8() + '\n' + ConversionVersion);
    const QString kept = fFolder + key.result().toHex() + u'.' + QFileInfo(dest).suffix().toLower();
    const QByteArray picture = readKept(kept);
    if (!picture.isEmpty()) {
        WriteFileSafely(dest, picture);
        touch(kept);
        return;
    }
    ConvertPicture(source, dest);
    try {
        QDir().mkpath(fFolder);
        const QByteArray converted = ReadWholeFile(dest);
        WriteFileSafely(kept, converted + checksum(converted), true);
    } catch (const Error&) {
        // Kept or not, the conversion is written.
    }
}

void TPictureCache::trim() const {
    const QFileInfoList kept =
        QDir(fFolder).entryInfoList(QDir::Files, QDir::Time); // the newest first
    std::int64_t bytes = 0;
    for (const QFileInfo& file : kept) {
        bytes += file.size();
        if (bytes > fLimit)
            QFile::remove(file.filePath());
    }
}

} // namespace quarmel
