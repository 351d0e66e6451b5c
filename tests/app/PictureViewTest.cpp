#include "editor/PictureView.h"

#include "AttackFiles.h"
#include "TestSupport.h"
#include "lang/LangStrings.h"
#include "util/Error.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace quarmel;

namespace {

QString loadError(TPictureView& view, const QString& file) {
    try {
        view.loadPicture(file);
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}

} // namespace

// The editor reads pictures with the publisher's decoder and its limits: a picture bomb is
// refused with the reason, and a picture of a kind that would not be published is not shown.
TEST(PictureView, ShowsOnlyPicturesThePublisherTakes) {
    const QTemporaryDir folder;
    const QString good = folder.filePath("good.png");
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(good));
    ASSERT_TRUE(image.save(folder.filePath("other.bmp"), "BMP"));
    test::writeFile(folder.filePath("bomb.gif"), test::TinyGifClaimingHugeSize());
    TPictureView view;
    EXPECT_EQ(loadError(view, good), QString());
    EXPECT_EQ(
        loadError(view, folder.filePath("bomb.gif")),
        LangText(Text::CannotOpenFile, folder.filePath("bomb.gif"), test::TooSmallForHugePicture));
    EXPECT_EQ(loadError(view, folder.filePath("other.bmp")),
              LangText(Text::CannotOpenFile, folder.filePath("other.bmp"),
                       "it is not a PNG, JPEG or GIF picture"));
    EXPECT_EQ(view.fileName(), good);
}
