#pragma once

// Small picture pairs with painted differences, for the difference detector and the tools
// that run it.

#include "model/DifferenceInfo.h"

#include <QImage>
#include <QPainter>
#include <vector>

namespace quarmel::test {

// A busy background: diagonal colour bands crossed by a fine checker, so that lossy saving
// leaves noise everywhere.
inline QImage BusyScene(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int band = ((x + y) / 9) % 6 * 30;
            const int checker = ((x / 2 + y / 2) % 2) * 24;
            image.setPixel(x, y, qRgb(90 + band / 2 + checker, 120 + checker, 200 - band));
        }
    return image;
}

// The scene with each rectangle painted a solid colour of its own.
inline QImage Painted(QImage image, const std::vector<Rect>& places) {
    QPainter painter(&image);
    int hue = 0;
    for (const Rect& place : places) {
        painter.fillRect(
            QRect(QPoint(place.Left, place.Top), QPoint(place.Right - 1, place.Bottom - 1)),
            QColor::fromHsv(hue, 255, 230));
        hue = (hue + 67) % 360;
    }
    return image;
}

} // namespace quarmel::test
