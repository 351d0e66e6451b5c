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

// A picture view and a temporary folder for the pictures it shows.
class PictureView : public test::TempFolderTest {
protected:
    // A picture of one colour in the folder, of the kind its name ends with.
    QString picture(const QString& name, QSize size, const QColor& color) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString file = path(name);
        if (!image.save(file))
            ADD_FAILURE() << "cannot write " << file.toStdString();
        return file;
    }
    QString loadError(const QString& file) {
        try {
            fView.loadPicture(file);
        } catch (const Error& error) {
            return error.message();
        }
        return {};
    }

    TPictureView fView;
};

// The editor reads pictures with the publisher's decoder and its limits: a picture bomb is
// refused with the reason, and a picture of a kind that would not be published is not shown.
TEST_F(PictureView, ShowsOnlyPicturesThePublisherTakes) {
    const QString good = picture("good.png", {30, 20}, Qt::red);
    picture("other.bmp", {30, 20}, Qt::red);
    test::writeFile(path("bomb.gif"), test::TinyGifClaimingHugeSize());
    EXPECT_EQ(loadError(good), QString());
    EXPECT_EQ(loadError(path("bomb.gif")),
              LangText(Text::CannotOpenFile, path("bomb.gif"), test::TooSmallForHugePicture));
    EXPECT_EQ(loadError(path("other.bmp")), LangText(Text::CannotOpenFile, path("other.bmp"),
                                                     "it is not a PNG, JPEG or GIF picture"));
    EXPECT_EQ(fView.fileName(), good);
}

// Ctrl+wheel zooms in steps, keeping the picture pixel under the cursor where it is; the
// wheel alone scrolls.
TEST_F(PictureView, CtrlWheelZoomsAtTheCursor) {
    TPictureView& view = fView;
    view.resize(400, 300);
    view.show();
    view.loadPicture(picture("big.png", {1600, 1200}, Qt::gray));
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
        SCOPED_TRACE(turn.zoom);
        const QPoint pixel = view.picturePixel(turn.at);
        wheel(turn.at, turn.delta, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(view.zoom(), turn.zoom);
        EXPECT_LE((view.picturePixel(turn.at) - pixel).manhattanLength(), 2);
    }
    const QPoint scrolled = view.scrollPosition();
    wheel({100, 100}, -120, {});
    EXPECT_EQ(view.zoom(), 2.0 / 3);
    EXPECT_GT(view.scrollPosition().y(), scrolled.y());
}

// A JPEG much larger than the view shows at once, reduced, at its whole size in picture pixels;
// the whole picture follows from the worker, unless another picture was loaded meanwhile.
TEST_F(PictureView, LargeJpegsShowReducedFirstAndWholeOnlyWhileStillLoaded) {
    const QString red = picture("red.jpg", {2400, 1600}, Qt::red);
    const QString green = picture("green.png", {2400, 1600}, Qt::green);
    const QString blue = picture("blue.jpg", {2400, 1600}, Qt::blue);
    TPictureView& view = fView;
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
