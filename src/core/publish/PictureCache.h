#pragma once

#include <QString>

namespace quarmel {

// Pictures converted once and kept in a folder, so that writing a game again converts only what
// changed: a conversion is reused while its source file keeps its path, size and modification
// time, and the kind it goes to stays the same.
class TPictureCache {
public:
    // folder (ending in a separator) keeps the conversions; it is made when needed.
    explicit TPictureCache(QString folder);

    // What ConvertPicture(source, dest) does, from the kept conversion when there is one; raises
    // the same errors. Safe to call from several threads at once.
    void convert(const QString& source, const QString& dest) const;

private:
    QString fFolder;
};

} // namespace quarmel
