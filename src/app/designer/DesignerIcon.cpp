/*
 * Draws the designer's title picture at any size: two overlapping light-blue rounded frames, with
 * a red ellipse centred on the second. For a 32x32 size, the first frame is 17.6x19.2 at (2,6),
 * and the second is the same frame moved by (11.2,8).
 */
#include "designer/DesignerIcon.h"

#include <QPainter>

namespace quarmel {

QPixmap DesignerIcon(QSize size) {
    QPixmap pixmap(size);
    // Transparent fill, so only the frames and the ellipse show.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF left(2, 6, size.width() * 0.55, size.height() * 0.6);
    const QRectF right = left.translated(size.width() * 0.35, size.height() * 0.25);
    for (const QRectF& frame : {left, right}) {
        painter.setPen(QPen(QColor(60, 90, 140), 1.5));
        painter.setBrush(QColor(170, 210, 250));
        painter.drawRoundedRect(frame, 3, 3);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(230, 30, 30), 2));
    // The ellipse's radii are 22% of the frame's width and 28% of its height.
    painter.drawEllipse(right.center(), right.width() * 0.22, right.height() * 0.28);
    return pixmap;
}

} // namespace quarmel
