#include "util/SafeFile.h"

#include "lang/LangStrings.h"
#include "util/Error.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace quarmel {

namespace {

[[noreturn]] void writeFailed(const QString& path, const QString& reason) {
    throw Error(LangText(Text::CannotWriteFile, path, reason));
}

// Writes all of data, flushes and syncs it to the disk, where a full disk or a failing device
// is told at the latest; the system's reason on failure, else empty. commit() would flush the
// last buffered bytes itself but, in some Qt versions, reports success when that final write
// fails. File systems that cannot sync (EINVAL) have nothing more to tell.
QString writeAll(QSaveFile& file, QByteArrayView data) {
    // A short write goes on with the rest, so that the system tells why it stopped.
    for (qint64 done = 0; done < data.size();) {
        const qint64 written = file.write(data.data() + done, data.size() - done);
        if (written <= 0)
            return file.errorString();
        done += written;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return file.errorString();
    if (::fsync(file.handle()) != 0 && errno != EINVAL)
        return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

} // namespace

void WriteFileSafely(const QString& path, QByteArrayView data, bool ownerOnly) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        writeFailed(path, file.errorString());
    if (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        writeFailed(path, file.errorString());
    QString reason = writeAll(file, data);
    if (reason.isEmpty() && file.commit())
        return;
    if (reason.isEmpty())
        reason = file.errorString();
    file.cancelWriting(); // the new file is removed, the old one stays
    writeFailed(path, reason);
}

QByteArray ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(LangText(Text::CannotOpenFile, path, file.errorString()));
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(LangText(Text::CannotOpenFile, path, file.errorString()));
    return data;
}

void CopyFileSafely(const QString& source, const QString& dest) {
    WriteFileSafely(dest, ReadWholeFile(source));
}

} // namespace quarmel
