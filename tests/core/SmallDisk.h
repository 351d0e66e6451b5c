#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace quarmel::test {

// A 1 MiB tmpfs mounted on a folder for the life of a test, to be filled to the last byte.
// Mounting needs root (the test runs as root in CI); where it is not allowed, failure() says
// why and the test skips.
class SmallDisk {
public:
    explicit SmallDisk(const QString& folder)
        : fFolder(folder) {
        QDir().mkpath(folder);
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=1m") != 0)
            fFailure = QStringLiteral("a small tmpfs cannot be mounted here (%1); run as root")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~SmallDisk() {
        if (fFailure.isEmpty())
            ::umount2(QFile::encodeName(fFolder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when the disk is mounted.
    const QString& failure() const { return fFailure; }
    QString path(const QString& name) const { return fFolder + u'/' + name; }

    // Fills the disk until only room bytes (whole pages of 4 KiB) are free.
    void fill(qint64 room = 0) const {
        const QByteArray filler = path(QStringLiteral("filler")).toLocal8Bit();
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const QByteArray page(4096, 'f');
        qint64 size = 0;
        while (::write(fd, page.constData(), page.size()) == page.size())
            size += page.size();
        ::ftruncate(fd, std::max<qint64>(0, size - room));
        ::close(fd);
    }
    // Frees the disk again.
    void empty() const { QFile::remove(path(QStringLiteral("filler"))); }
    // The names in the disk's top folder, the filler left out.
    QStringList files() const {
        QStringList names = QDir(fFolder).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }

private:
    QString fFolder;
    QString fFailure;
};

} // namespace quarmel::test
