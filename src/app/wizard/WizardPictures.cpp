/*
 * Draws the publish wizard's pictures into transparent square pixmaps of any requested size. Each
 * picture function makes a TDrawing, paints in the coordinates of a 100 by 100 area, and calls
 * finish, which ends the painter and hands back the pixmap. All shapes are given in those fixed
 * units, so a picture looks the same at every size.
 */
#include "wizard/WizardPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace quarmel {

namespace {

// A transparent square picture with a painter scaled to a 100 by 100 drawing area.
class TDrawing {
public:
    // The scale maps the 100-unit area onto size pixels. For size 48 each unit is 0.48 pixels, so
    // the rounded rectangle at 24,6 of 52 by 88 lands at about 11.5,2.9 to 36.5,45.1.
    explicit TDrawing(int size)
        : fPixmap(size, size) {
        // The fill comes before painting starts, so only the shapes drawn afterwards show and the
        // rest stays see-through.
        fPixmap.fill(Qt::transparent);
        fPainter.begin(&fPixmap);
        fPainter.setRenderHint(QPainter::Antialiasing);
        fPainter.scale(size / 100.0, size / 100.0);
    }
    QPainter& painter() { return fPainter; }
    // Call this once, after all drawing, so that painting has ended before the pixmap is handed
    // back.
    QPixmap finish() {
        fPainter.end();
        return fPixmap;
    }

private:
    QPixmap fPixmap;
    // Declared after fPixmap, so it is destroyed first. A drawing dropped without finish therefore
    // ends its painting before the pixmap it paints on goes away.
    QPainter fPainter;
};

} // namespace

QPixmap PackagePicture(int size) {
    TDrawing drawing(size);
    QPainter& painter = drawing.painter();
    const QColor green(0x3d, 0xa8, 0x5c);
    painter.setPen(QPen(green.darker(140), 3));
    painter.setBrush(green);
    painter.drawRoundedRect(QRectF(24, 6, 52, 88), 9, 9);
    painter.setBrush(Qt::white);
    // Once the pen is dropped, the screen, the button, the arrow and the bar below it are filled
    // without outlines.
    painter.setPen(Qt::NoPen);
    painter.drawRect(QRectF(30, 16, 40, 64));
    painter.setBrush(green.darker(120));
    painter.drawEllipse(QRectF(45, 83, 10, 6));
    QPainterPath arrow;
    arrow.moveTo(44, 26);
    arrow.lineTo(56, 26);
    arrow.lineTo(56, 46);
    arrow.lineTo(64, 46);
    arrow.lineTo(50, 62);
    arrow.lineTo(36, 46);
    arrow.lineTo(44, 46);
    arrow.closeSubpath();
    // The shaft runs from x 44 to 56 and the head from 36 to 64, pointing down to y 62. The bar at
    // y 66 sits just below that tip.
    painter.drawPath(arrow);
    painter.drawRect(QRectF(36, 66, 28, 5));
    return drawing.finish();
}

QPixmap KeyStorePicture(int size) {
    TDrawing drawing(size);
    QPainter& painter = drawing.painter();
    const QColor box(0x8a, 0x93, 0x9e);
    painter.setPen(QPen(box.darker(140), 2));
    painter.setBrush(box);
    painter.drawRoundedRect(QRectF(8, 38, 62, 52), 6, 6);
    painter.setBrush(box.lighter(125));
    painter.drawRect(QRectF(8, 38, 62, 12));
    const QColor gold(0xe0, 0xb0, 0x30);
    painter.setPen(QPen(gold.darker(150), 2.5));
    painter.setBrush(gold);
    QPainterPath key;
    key.addEllipse(QRectF(52, 8, 40, 40));
    key.addRect(QRectF(30, 24, 28, 9));
    key.addRect(QRectF(30, 33, 6, 10));
    key.addRect(QRectF(41, 33, 5, 7));
    // simplified merges the ring, the shaft and the teeth into one outline. The pen then traces
    // only the outer edge, not the borders where the shapes overlap.
    painter.drawPath(key.simplified());
    painter.setBrush(Qt::white);
    // The white hole lies inside the ring's 40-unit circle, which spans 52 to 92, so the key head
    // reads as a ring.
    painter.drawEllipse(QRectF(70, 19, 12, 12));
    return drawing.finish();
}

} // namespace quarmel
