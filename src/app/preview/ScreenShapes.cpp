/*
 * The screen shapes the preview offers, each a name and a size in page pixels with the default
 * first, and the placing of a web view in the middle of its room, scaled down to fit but never up.
 */
#include "preview/ScreenShapes.h"

#include <QWebEngineView>
#include <algorithm>
#include <cmath>

namespace quarmel {

namespace {

const ScreenShape Shapes[] = {
    {Text::PreviewPhonePortrait, {360, 740}},
    {Text::PreviewPhoneLandscape, {740, 360}},
    {Text::PreviewTabletLandscape, {1280, 800}},
};

// The web engine's smallest zoom.
constexpr double SmallestScale = 0.25;

} // namespace

std::span<const ScreenShape> ScreenShapes() {
    return Shapes;
}

void FitShape(QWebEngineView& view, QSize shape, QSize room) {
    // Example: portrait 360x740 in a room of 400x500 gives min(1, 1.11, 0.676), so fit is 0.676.
    const double fit = std::min(
        {1.0, double(room.width()) / shape.width(), double(room.height()) / shape.height()});
    // Below the floor the view is kept larger than the room, so its offsets come out negative.
    const double scale = std::max(SmallestScale, fit);
    // With scale 0.676, 360x740 shows as 243x500 and sits at x (400-243)/2 = 78, y 0.
    const QSize shown(static_cast<int>(std::lround(shape.width() * scale)),
                      static_cast<int>(std::lround(shape.height() * scale)));
    view.setGeometry(QRect(
        QPoint((room.width() - shown.width()) / 2, (room.height() - shown.height()) / 2), shown));
    view.setZoomFactor(scale);
}

} // namespace quarmel
