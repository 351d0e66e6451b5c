#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <vector>

namespace quarmel::demo {

// A gradient running from top (colour `from`) to bottom (colour `to`).
QLinearGradient Vertical(qreal top, qreal bottom, const QColor& from, const QColor& to);
// A gradient running from left to right, for rounded things lit from one side.
QLinearGradient Horizontal(qreal left, qreal right, const QColor& from, const QColor& to);

// Fills a shape with an optional outline.
void Fill(QPainter& painter, const QPainterPath& shape, const QBrush& brush,
          const QPen& outline = Qt::NoPen);
void FillEllipse(QPainter& painter, QPointF centre, qreal radiusX, qreal radiusY,
                 const QBrush& brush, const QPen& outline = Qt::NoPen);
void FillPolygon(QPainter& painter, const QPolygonF& corners, const QBrush& brush,
                 const QPen& outline = Qt::NoPen);

// Land under a skyline that starts at `start` and runs through cubic curves (three points
// each: two control points and an end), filled down to `bottom`.
void Hills(QPainter& painter, QPointF start, const std::vector<QPointF>& curves, qreal bottom,
           const QBrush& brush);
// A white cloud of overlapping puffs, its base at `base`.
void Cloud(QPainter& painter, QPointF base, qreal width, int puffs);
// A round leafy crown of many shaded blobs; the same seed draws the same crown.
void LeafyCrown(QPainter& painter, QPointF centre, qreal radius, const QColor& colour,
                quint32 seed);
// Short grass blades scattered over an area.
void Grass(QPainter& painter, const QRectF& area, const QColor& colour, int blades, quint32 seed);
// A small bird in flight or sitting, seen from the side.
void FlyingBird(QPainter& painter, QPointF centre, qreal span);
void SittingBird(QPainter& painter, QPointF feet, qreal size, const QColor& colour);

} // namespace quarmel::demo
