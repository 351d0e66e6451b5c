/*
 * Checks the About dialog: its title, width, labels and picture size once shown; that it lands
 * centred on the available screen area even when its parent sits elsewhere; and that ShowAboutBox
 * stays open until the Quit button is pressed. Centring is allowed one pixel of error, measured as
 * the sum of the horizontal and vertical distances.
 */
#include "dialogs/AboutDialog.h"

#include "DialogDriver.h"
#include "util/AppUtils.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using quarmel::TfrmAbout;

namespace {

QPoint screenCentre(const QWidget& widget) {
    return widget.screen()->availableGeometry().center();
}

TEST(AboutBox, ShowsProductVersionMakerAndPicture) {
    TfrmAbout box;
    box.show();
    EXPECT_EQ(box.windowTitle(), "About");
    EXPECT_EQ(box.width(), 540);
    EXPECT_EQ(Child<QLabel>(box, "lTitle").text(), "Quarmel");
    EXPECT_EQ(Child<QLabel>(box, "lblVersion").text(), quarmel::GetVersionText());
    EXPECT_FALSE(quarmel::GetVersionText().trimmed().isEmpty());
    EXPECT_EQ(Child<QLabel>(box, "lblURL").text(), quarmel::MakerHomePage());
    EXPECT_EQ(Child<QLabel>(box, "imgAbout").pixmap().size(), QSize(200, 150));
}

TEST(AboutBox, IsCentredOnTheScreenWhereverItsParentIs) {
    QWidget parent;
    // The small parent near the top left means a box centred on its parent would fail the check
    // below.
    parent.setGeometry(20, 30, 120, 90);
    parent.show();
    TfrmAbout box(&parent);
    box.show();
    EXPECT_LE((box.frameGeometry().center() - screenCentre(box)).manhattanLength(), 1);
}

TEST(AboutBox, ShowAboutBoxRunsUntilQuit) {
    QPoint centre;
    QPoint screen;
    // The geometry is captured while the modal box is shown. The click on bQuit closes the box so
    // that ShowAboutBox returns, and the comparison runs after that.
    WhenModalShown<TfrmAbout>([&](TfrmAbout& box) {
        centre = box.frameGeometry().center();
        screen = screenCentre(box);
        QTest::mouseClick(&Child<QPushButton>(box, "bQuit"), Qt::LeftButton);
    });
    quarmel::ShowAboutBox();
    EXPECT_LE((centre - screen).manhattanLength(), 1);
}

} // namespace
