#include "publish/PictureCache.h"

#include "publish/PictureCodec.h"
#include "util/SafeFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace quarmel {

TPictureCache::TPictureCache(QString folder)
    : fFolder(std::move(folder)) {}

void TPictureCache::convert(const QString& source, const QString& dest) const {
    const QFileInfo info(source);
    if (!info.isFile()) {
        ConvertPicture(source, dest); // tells what is wrong with it
        return;
    }
    const QString key = info.absoluteFilePath() + u'\n' + QString::number(info.size()) + u'\n' +
                        QString::number(info.lastModified().toMSecsSinceEpoch());
    const QString kept = fFolder +
                         QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex() +
                         u'.' + QFileInfo(dest).suffix().toLower();
    if (!QFileInfo::exists(kept)) {
        QDir().mkpath(fFolder);
        ConvertPicture(source, kept);
    }
    CopyFileSafely(kept, dest);
}

} // namespace quarmel
