#include "editor/PictureView.h"

#include "AttackFiles.h"
#include "TestSupport.h"
#include "lang/LangStrings.h"
#include "util/Error.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QWheelEvent>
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

// Ctrl+wheel zooms in steps, keeping the picture pixel under the cursor where it is; the
// wheel alone scrolls.
TEST(PictureView, CtrlWheelZoomsAtTheCursor) {
    const QTemporaryDir folder;
    const QString file = folder.filePath("big.png");
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(Qt::gray);
    ASSERT_TRUE(image.save(file));
    TPictureView view;
    view.resize(400, 300);
    view.show();
    view.loadPicture(file);
    view.setScrollPosition({500, 400});
    const auto wheel = [&view](QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, view.viewport()->mapToGlobal(QPointF(at)), {}, {0, delta},
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    };
    const struct {
        QPoint at;
        int delta;
        double zoom;
    } turns[] = {{{100, 80}, 120, 1.5},
                 {{300, 50}, 120, 2},
                 {{30, 200}, -120, 1.5},
                 {{30, 200}, -120, 1},
                 {{250, 250}, -120, 2.0 / 3}};
    for (const auto& turn : turns) {
        const QPoint pixel = view.picturePixel(turn.at);
        wheel(turn.at, turn.delta, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(view.zoom(), turn.zoom);
        EXPECT_LE((view.picturePixel(turn.at) - pixel).manhattanLength(), 2) << turn.zoom;
    }
    const QPoint scrolled = view.scrollPosition();
    wheel({100, 100}, -120, {});
    EXPECT_EQ(view.zoom(), 2.0 / 3);
    EXPECT_GT(view.scrollPosition().y(), scrolled.y());
}

// A JPEG much larger than the view shows at once, reduced, at its whole size in picture pixels;
// the whole picture follows from the worker, unless another picture was loaded meanwhile.
TEST(PictureView, LargeJpegsShowReducedFirstAndWholeOnlyWhileStillLoaded) {
    const QTemporaryDir folder;
    const auto picture = [&folder](const QString& name, QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(folder.filePath(name)));
        return folder.filePath(name);
    };
    const QString red = picture("red.jpg", {2400, 1600}, Qt::red);
    const QString green = picture("green.png", {2400, 1600}, Qt::green);
    const QString blue = picture("blue.jpg", {2400, 1600}, Qt::blue);
    TPictureView view;
    view.resize(300, 200);
    view.show();
    QSignalSpy whole(&view, &TPictureView::wholePictureShown);
    const auto centre = [&view] {
        return view.viewport()->grab().toImage().pixelColor(view.viewport()->rect().center());
    };

    view.loadPicture(red);
    EXPECT_EQ(view.pictureSize(), QSize(2400, 1600));
    EXPECT_EQ(whole.count(), 0);
    view.zoomToFit();
    EXPECT_GT(centre().red(), 240);
    view.loadPicture(green);
    EXPECT_EQ(whole.count(), 1);
    // The red picture's whole decode ends meanwhile, and is dropped.
    EXPECT_FALSE(whole.wait(1000));
    view.setZoom(1);
    EXPECT_GT(centre().green(), 240);
    view.loadPicture(blue);
    ASSERT_TRUE(whole.wait(10000));
    EXPECT_EQ(whole.count(), 2);
    const QColor shown = centre();
    EXPECT_GT(shown.blue(), 240);
    EXPECT_LT(shown.red(), 10);
}
