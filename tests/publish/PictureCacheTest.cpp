// Writing a game again converts only the pictures whose files changed.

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

// The kept conversion stands for a file of the same path, size and modification time; a file
// changed in either is converted again.
TEST_F(PictureCache, ConvertsAgainOnlyAChangedFile) {
    draw(Qt::red);
    ASSERT_EQ(converted(), qRgb(255, 0, 0));
    const QDateTime first = modified();

    // Other pixels behind the same size and time: the kept conversion is what comes out.
    const qint64 size = QFileInfo(fSource).size();
    draw(Qt::blue, first);
    ASSERT_EQ(QFileInfo(fSource).size(), size);
    EXPECT_EQ(converted(), qRgb(255, 0, 0));

    draw(Qt::blue, first.addSecs(5));
    EXPECT_EQ(converted(), qRgb(0, 0, 255));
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
