#pragma once

#include <QString>
#include <cstdint>

namespace quarmel {

// Pictures converted once and kept in a folder, so that writing a game again, by the publisher
// or the preview, converts only what changed: a conversion is found by the source file's
// content and the kind it goes to, wherever the file lies and whatever its time. Each kept
// conversion carries its own checksum: a damaged one is made again. The folder is kept within a
// size: the conversions used longest ago go first.
class TPictureCache {
public:
    // The user's cache: quarmel/pictures/ in the cache home ($XDG_CACHE_HOME, else ~/.cache).
    static QString UserFolder();
    static constexpr std::int64_t DefaultLimit = std::int64_t{2} * 1024 * 1024 * 1024;

    // folder (ending in a separator) keeps the conversions; it is made when needed.
    explicit TPictureCache(QString folder = UserFolder(), std::int64_t limit = DefaultLimit);

    // What ConvertPicture(source, dest) does, from the kept conversion when there is one; raises
    // the same errors. A cache that cannot be written only costs the time. Safe to call from
    // several threads at once.
    void convert(const QString& source, const QString& dest) const;

    // Removes the conversions used longest ago until the rest fit the limit.
    void trim() const;

private:
    QString fFolder;
    std::int64_t fLimit;
};

} // namespace quarmel
