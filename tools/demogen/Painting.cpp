/*
 * Gradient builders, fill wrappers and small motifs (hills, clouds, foliage, grass, birds) that
 * the demo scenes compose. The drawing helpers set the painter's pen (and, except Grass, its
 * brush) and do not restore them, so whatever draws next inherits that state unless it sets its
 * own. Coordinates are the painter's own, so gradient spans must match the shape being filled. The
 * randomised motifs seed a fresh generator on each call, so a scene's background comes out the
 * same pixel for pixel in every render.
 */
#include "Painting.h"

#include <QRandomGenerator>
#include <QtMath>

namespace quarmel::demo {

// The span is in painter coordinates, so callers pass the filled shape's own top and bottom;
// beyond the span the end colours carry on.
QLinearGradient Vertical(qreal top, qreal bottom, const QColor& from, const QColor& to) {
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

QLinearGradient Horizontal(qreal left, qreal right, const QColor& from, const QColor& to) {
    QLinearGradient gradient(left, 0, right, 0);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

// The outline and brush stay set on the painter after the call returns.
void Fill(QPainter& painter, const QPainterPath& shape, const QBrush& brush, const QPen& outline) {
    painter.setPen(outline);
    painter.setBrush(brush);
    painter.drawPath(shape);
}

void FillEllipse(QPainter& painter, QPointF centre, qreal radiusX, qreal radiusY,
                 const QBrush& brush, const QPen& outline) {
    painter.setPen(outline);
    painter.setBrush(brush);
    painter.drawEllipse(centre, radiusX, radiusY);
}

void FillPolygon(QPainter& painter, const QPolygonF& corners, const QBrush& brush,
                 const QPen& outline) {
    painter.setPen(outline);
    painter.setBrush(brush);
    painter.drawPolygon(corners);
}

void Hills(QPainter& painter, QPointF start, const std::vector<QPointF>& curves, qreal bottom,
           const QBrush& brush) {
    QPainterPath land(start);
    // Points are taken three at a time; one or two left over are ignored. From start (490, 250),
    // six points make two curves, the second ending at (700, 214).
    for (size_t i = 0; i + 2 < curves.size(); i += 3)
        land.cubicTo(curves[i], curves[i + 1], curves[i + 2]);
    // The path drops straight down from the last end point, then runs back to below the start;
    // drawPath closes it for filling.
    land.lineTo(land.currentPosition().x(), bottom);
    land.lineTo(start.x(), bottom);
    Fill(painter, land, brush);
}

void Cloud(QPainter& painter, QPointF base, qreal width, int puffs) {
    // Width 80 with 4 puffs gives step 20. Puff 0 sits at x+10 with lift sin(π/8) ≈ 0.38 and
    // radius ≈ 18.4; puff 1 has lift ≈ 0.92 and radius ≈ 23.3. Zero puffs draw nothing.
    const qreal step = width / puffs;
    for (int i = 0; i < puffs; ++i) {
        const qreal x = base.x() + step * (i + 0.5);
        // The middle puffs rise highest.
        const qreal lift = std::sin(M_PI * (i + 0.5) / puffs);
        const qreal radius = step * (0.75 + 0.45 * lift);
        // The highlight is offset left and up, so each puff looks lit from the upper left.
        QRadialGradient shade(QPointF(x - radius * 0.3, base.y() - radius * lift), radius * 1.4);
        shade.setColorAt(0, Qt::white);
        shade.setColorAt(1, QColor(214, 224, 238));
        FillEllipse(painter, QPointF(x, base.y() - radius * lift * 0.8), radius, radius * 0.8,
                    shade);
    }
}

void LeafyCrown(QPainter& painter, QPointF centre, qreal radius, const QColor& colour,
                quint32 seed) {
    // The same seed yields the same blobs, so every render of a scene shares this crown and only
    // real details differ.
    QRandomGenerator random(seed);
    for (int i = 0; i < 90; ++i) {
        const qreal angle = random.bounded(2 * M_PI);
        // Taking the square root spreads blobs evenly over the disc instead of crowding its
        // centre; the disc is squashed to 0.85 vertically.
        const qreal distance = radius * std::sqrt(random.bounded(1.0)) * 0.8;
        const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle) * 0.85) * distance;
        // Leaves low and to the right lie in shade.
        const qreal light = (at.y() - centre.y() + at.x() - centre.x()) / (2 * radius);
        // light runs from about −0.5 (up-left) to 0.5 (down-right). A darker() factor below 100
        // lightens, so up-left blobs come out lighter, and the random part adds up to 14 more.
        const QColor leaf = colour.darker(100 + static_cast<int>(35 * light) + random.bounded(15));
        const qreal size = radius * (0.16 + random.bounded(0.12));
        FillEllipse(painter, at, size, size * 0.8, leaf);
    }
}

void Grass(QPainter& painter, const QRectF& area, const QColor& colour, int blades, quint32 seed) {
    QRandomGenerator random(seed);
    for (int i = 0; i < blades; ++i) {
        const QPointF root(area.left() + random.bounded(area.width()),
                           area.top() + random.bounded(area.height()));
        // Blades are 6 to 14 px tall and lean up to 3 px either way.
        const qreal height = 6 + random.bounded(8.0);
        const qreal lean = random.bounded(6.0) - 3;
        painter.setPen(QPen(colour.darker(90 + random.bounded(40)), 1.3));
        painter.drawLine(root, root + QPointF(lean, -height));
    }
}

void FlyingBird(QPainter& painter, QPointF centre, qreal span) {
    // Wingtips sit at ±span/2, span/6 above centre; each curve bulges up by span/3 and meets the
    // other at centre, the lowest point. Span 30 gives tips at (±15, −5) and a 2.5 px pen.
    QPainterPath wings(centre + QPointF(-span / 2, -span / 6));
    wings.quadTo(centre + QPointF(-span / 4, -span / 3), centre);
    wings.quadTo(centre + QPointF(span / 4, -span / 3), centre + QPointF(span / 2, -span / 6));
    // With no brush, drawPath does not fill the open wing path.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(40, 40, 50), span / 12, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(wings);
}

void SittingBird(QPainter& painter, QPointF feet, qreal size, const QColor& colour) {
    // The body centre is 0.45·size above the feet. The tail goes first so the body covers its
    // root; head, beak and eye follow on the right, so the bird faces right, and the legs go last.
    const QPointF body = feet + QPointF(0, -size * 0.45);
    FillPolygon(painter,
                {body + QPointF(-size * 0.3, 0), body + QPointF(-size * 0.75, -size * 0.15),
                 body + QPointF(-size * 0.7, size * 0.1)},
                colour.darker(130)); // tail
    FillEllipse(painter, body, size * 0.4, size * 0.3, colour);
    FillEllipse(painter, body + QPointF(size * 0.3, -size * 0.3), size * 0.2, size * 0.2, colour);
    FillPolygon(painter,
                {body + QPointF(size * 0.48, -size * 0.34),
                 body + QPointF(size * 0.66, -size * 0.28),
                 body + QPointF(size * 0.48, -size * 0.24)},
                QColor(240, 170, 40)); // beak
    FillEllipse(painter, body + QPointF(size * 0.36, -size * 0.34), size * 0.04, size * 0.04,
                Qt::black);
    painter.setPen(QPen(QColor(90, 60, 30), size * 0.05));
    painter.drawLine(body + QPointF(-size * 0.05, size * 0.25), feet);
    painter.drawLine(body + QPointF(size * 0.08, size * 0.25), feet + QPointF(size * 0.1, 0));
}

} // namespace quarmel::demo
