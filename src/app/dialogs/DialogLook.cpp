/*
 * Gives dialogs a fixed frame and paints their small pictures with QPainter onto transparent
 * pixmaps. Both pictures start from the same outlined disc and draw a white mark over it.
 */
#include "dialogs/DialogLook.h"

#include <QDialog>
#include <QPainter>
#include <QPainterPath>

namespace quarmel {

namespace {

constexpr int PathStateSize = 20;

QPixmap transparentPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void drawDisc(QPainter& painter, int size, const QColor& colour) {
    painter.setRenderHint(QPainter::Antialiasing);
    // Pen width and inset both grow with the size. At 20 pixels each is 20/16 + 0.5 = 1.75, so the
    // disc spans 1.75 to 18.25 and its stroke stays inside the pixmap.
    painter.setPen(QPen(colour.darker(130), size / 16.0 + 0.5));
    painter.setBrush(colour);
    const qreal inset = size / 16.0 + 0.5;
    painter.drawEllipse(QRectF(inset, inset, size - 2 * inset, size - 2 * inset));
}

} // namespace

void SetFixedFrame(QDialog& dialog, int width, int height) {
    // CustomizeWindowHint drops the default title-bar buttons, so only the title and the close box
    // remain; the fixed size rules out resizing.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    dialog.setFixedSize(width, height);
}

QPixmap InformationPicture(int size) {
    QPixmap pixmap = transparentPixmap(size);
    QPainter painter(&pixmap);
    drawDisc(painter, size, QColor(0x2f, 0x6f, 0xc4));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // In tenths of the size, both the dot (4.3 + 0.7) and the bar (4.35 + 0.65) are centred at x =
    // 5, so the "i" stands in the middle.
    const qreal unit = size / 10.0;
    painter.drawEllipse(QRectF(4.3 * unit, 2.0 * unit, 1.4 * unit, 1.4 * unit));
    painter.drawRoundedRect(QRectF(4.35 * unit, 4.1 * unit, 1.3 * unit, 4.0 * unit), 0.3 * unit,
                            0.3 * unit);
    return pixmap;
}

QPixmap PathStatePicture(bool valid) {
    QPixmap pixmap = transparentPixmap(PathStateSize);
    QPainter painter(&pixmap);
    drawDisc(painter, PathStateSize, valid ? QColor(0x2e, 0x9e, 0x44) : QColor(0xd0, 0x34, 0x2c));
    painter.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPainterPath mark;
    // The marks use absolute coordinates for the 20-pixel picture. Both strokes of the cross run
    // corner to corner of the square from 6.5 to 13.5.
    if (valid) {
        mark.moveTo(5.5, 10.5);
        mark.lineTo(8.8, 13.8);
        mark.lineTo(14.5, 6.5);
    } else {
        mark.moveTo(6.5, 6.5);
        mark.lineTo(13.5, 13.5);
        mark.moveTo(13.5, 6.5);
        mark.lineTo(6.5, 13.5);
    }
    painter.drawPath(mark);
    return pixmap;
}

} // namespace quarmel
