#pragma once

#include <QByteArrayView>
#include <QString>

namespace quarmel {

// The one way the program writes a whole file. The bytes go into a new file beside path; every
// write is checked, the rest is flushed and synced to the disk, and only then does the new file
// take the place of the old one. On any failure (a full disk, say) the old file stays exactly
// as it was, no partial file is left, and Error names the file and the system's reason.
// ownerOnly: the file is readable and writable by its owner only.
void WriteFileSafely(const QString& path, QByteArrayView data, bool ownerOnly = false);

// Copies source to dest the way WriteFileSafely writes. Raises Error naming the file that
// could not be read or written.
void CopyFileSafely(const QString& source, const QString& dest);

// The whole content of a file. Raises Error naming the file when it cannot be read.
QByteArray ReadWholeFile(const QString& path);

} // namespace quarmel
