// Writing a game again converts only the pictures that changed.

#include "publish/PictureCache.h"

#include "TestSupport.h"
#include "util/Error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace quarmel;

class PictureCache : public quarmel::test::TempFolderTest {
protected:
    // Draws source in colour, uncompressed (so that its size is the same in every colour),
    // keeping its modification time when given one.
    void draw(Qt::GlobalColor colour, const QDateTime& modified = {}) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(fSource, "PNG", 100));
        if (modified.isValid()) {
            QFile file(fSource);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        }
    }
    QRgb converted() {
        fCache.convert(fSource, path("out.png"));
        return QImage(path("out.png")).pixel(0, 0);
    }
    QDateTime modified() const { return QFileInfo(fSource).lastModified(); }

    const QString fSource = path("picture.png");
    const TPictureCache fCache{folder() + "kept/"};
};

// A conversion is found by the file's content: a copy elsewhere uses it, and other pixels
// behind the same path, size and modification time are converted again.
TEST_F(PictureCache, ConvertsAgainOnlyAChangedPicture) {
    draw(Qt::red);
    ASSERT_EQ(converted(), qRgb(255, 0, 0));
    const QDateTime first = modified();
    ASSERT_TRUE(QFile::copy(fSource, path("copy.png")));
    fCache.convert(path("copy.png"), path("out2.png"));
    EXPECT_EQ(QImage(path("out2.png")).pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(QDir(path("kept")).entryList(QDir::Files).size(), 1);

    const qint64 size = QFileInfo(fSource).size();
    draw(Qt::blue, first);
    ASSERT_EQ(QFileInfo(fSource).size(), size);
    EXPECT_EQ(converted(), qRgb(0, 0, 255));
    EXPECT_EQ(QDir(path("kept")).entryList(QDir::Files).size(), 2);
}

// A kept conversion cut short or with a changed byte is found and made again.
TEST_F(PictureCache, MakesADamagedConversionAgain) {
    draw(Qt::green);
    ASSERT_EQ(converted(), qRgb(0, 255, 0));
    const QString kept = path("kept/") + QDir(path("kept")).entryList(QDir::Files).value(0);
    const QByteArray whole = quarmel::test::readFile(kept);
    for (const QByteArray& damaged :
         {whole.left(whole.size() / 2), QByteArray(whole).replace(40, 1, "\x5a")}) {
        quarmel::test::writeFile(kept, damaged);
        QFile::remove(path("out.png"));
        EXPECT_EQ(converted(), qRgb(0, 255, 0));
        EXPECT_EQ(quarmel::test::readFile(kept), whole);
    }
}

// Kept within its limit, the conversions used longest ago go first.
TEST_F(PictureCache, DropsTheOldestBeyondItsLimit) {
    QStringList made; // the kept conversions, oldest first
    qint64 one = 0;
    const TPictureCache small(folder() + "kept/", 0);
    for (const Qt::GlobalColor colour : {Qt::red, Qt::green, Qt::blue, Qt::yellow}) {
        draw(colour);
        small.convert(fSource, path("out.png"));
        for (const QString& file : QDir(path("kept")).entryList(QDir::Files)) {
            if (made.contains(file))
                continue;
            QFile kept(path("kept/") + file);
            ASSERT_TRUE(kept.open(QIODevice::ReadWrite));
            kept.setFileTime(QDateTime::currentDateTime().addSecs(made.size() * 10 - 100),
                             QFileDevice::FileModificationTime);
            one = std::max(one, kept.size());
            made << file;
        }
    }
    ASSERT_EQ(made.size(), 4);
    TPictureCache(folder() + "kept/", 2 * one + one / 2).trim();
    QStringList newest = made.mid(2);
    newest.sort();
    EXPECT_EQ(QDir(path("kept")).entryList(QDir::Files), newest);
}

// What cannot be converted fails as ConvertPicture fails, and nothing is kept of it.
TEST_F(PictureCache, FailsAsConvertingFails) {
    EXPECT_THROW(fCache.convert(path("missing.png"), path("out.png")), Error);
    QFile noPicture(fSource);
    ASSERT_TRUE(noPicture.open(QIODevice::WriteOnly));
    noPicture.write("no picture");
    noPicture.close();
    EXPECT_THROW(fCache.convert(fSource, path("out.png")), Error);
    EXPECT_FALSE(QFile::exists(path("out.png")));
    EXPECT_TRUE(QDir(path("kept")).isEmpty());
}
