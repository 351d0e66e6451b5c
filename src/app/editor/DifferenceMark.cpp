/*
 * Draws one difference rectangle as a selectable scene item that the user can drag or resize by
 * eight grips. fRect stores picture-pixel corners in either order, and normalized() gives the
 * rectangle as shown. A press records which edges move and the rectangle at the start. Each move
 * rebuilds the rectangle from that start plus whole-pixel offsets and emits rectChangedByUser.
 * Release emits dragFinished with the start rectangle only if something changed, so one drag makes
 * one undo step.
 */
#include "editor/DifferenceMark.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace quarmel {

namespace {

const QColor MarkColour(128, 128, 128);
const QColor ProposalColour(255, 140, 0);
// Margin in scene units around the rectangle, used for both bounds and grip hit-testing.
constexpr qreal GripReach = TDifferenceMark::GripSize;

// Floor rather than truncation, so -0.5 becomes -1 and not 0, keeping offsets consistent across
// zero.
std::int32_t pixel(qreal value) {
    return static_cast<std::int32_t>(std::floor(value));
}

} // namespace

TDifferenceMark::TDifferenceMark(const Rect& rect, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , fRect(rect) {
    setFlag(ItemIsSelectable);
    // Hover events drive the cursor changes in hoverMoveEvent.
    setAcceptHoverEvents(true);
}

void TDifferenceMark::setRect(const Rect& rect) {
    // An unchanged rectangle skips prepareGeometryChange and the repaint it causes.
    if (rect == fRect)
        return;
    // Must come before fRect changes so the scene can drop the old bounds from its index.
    prepareGeometryChange();
    fRect = rect;
}

void TDifferenceMark::setProposal(bool proposal) {
    fProposal = proposal;
    // Only colours change, not geometry, so a repaint is enough.
    update();
}

QRectF TDifferenceMark::normalized() const {
    // Stored corners Left 50, Right 10 give a shown rectangle from x 10 with width 40.
    return QRectF(QPointF(fRect.Left, fRect.Top), QPointF(fRect.Right, fRect.Bottom)).normalized();
}

QRectF TDifferenceMark::boundingRect() const {
    // Grips are centred on the edges, so they reach outside the rectangle; the margin keeps them
    // inside the repaint area.
    return normalized().adjusted(-GripReach, -GripReach, GripReach, GripReach);
}

QPainterPath TDifferenceMark::shape() const {
    QPainterPath path;
    // An unselected mark takes clicks only inside its area; a selected one also takes them on the
    // grip margin.
    path.addRect(isSelected() ? boundingRect() : normalized());
    return path;
}

void TDifferenceMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF area = normalized();
    // save/restore keeps the composition mode and pen of the fill from reaching the grips.
    painter->save();
    if (fProposal) {
        QColor tint = ProposalColour;
        // Alpha 60 of 255 gives a light tint that leaves the picture visible.
        tint.setAlpha(60);
        painter->fillRect(area, tint);
        QPen outline(ProposalColour, 2, Qt::DashLine);
        outline.setCosmetic(true); // as wide at every zoom
        painter->setPen(outline);
        painter->drawRect(area);
    } else {
        // This mode ANDs each channel with 128: channel 200 becomes 128, channel 100 becomes 0, so
        // the area darkens.
        painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter->fillRect(area, MarkColour);
    }
    painter->restore();
    if (!isSelected())
        return;
    // A width-0 pen is one device pixel wide at any zoom.
    painter->setPen(QPen(Qt::black, 0));
    painter->setBrush(Qt::white);
    const qreal half = GripSize / 2.0;
    // Every combination of left/centre/right and top/centre/bottom except the centre itself: eight
    // grips.
    for (qreal x : {area.left(), area.center().x(), area.right()}) {
        for (qreal y : {area.top(), area.center().y(), area.bottom()}) {
            if (x != area.center().x() || y != area.center().y())
                painter->drawRect(QRectF(x - half, y - half, GripSize, GripSize));
        }
    }
}

TDifferenceMark::Edges TDifferenceMark::gripAt(const QPointF& point) const {
    // Only a selected mark has grips.
    if (!isSelected())
        return {};
    const QRectF area = normalized();
    // The tolerance is half the reach plus one; with GripSize 7 a point within 4.5 units of a line
    // counts.
    const auto near = [](qreal a, qreal b) { return std::abs(a - b) <= GripReach / 2 + 1; };
    const bool onLeft = near(point.x(), area.left());
    const bool onRight = !onLeft && near(point.x(), area.right());
    const bool onTop = near(point.y(), area.top());
    const bool onBottom = !onTop && near(point.y(), area.bottom());
    const bool midX = near(point.x(), area.center().x());
    const bool midY = near(point.y(), area.center().y());
    // Corner grips, and the middle grips on the left and right sides.
    if ((onLeft || onRight) && (onTop || onBottom || midY))
        return {onLeft, onTop, onRight, onBottom};
    // Middle grips on the top and bottom sides move one edge only.
    if (midX && (onTop || onBottom))
        return {false, onTop, false, onBottom};
    return {};
}

void TDifferenceMark::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    const Edges grip = gripAt(event->pos());
    if (!grip.any())
        setCursor(isSelected() ? Qt::SizeAllCursor : Qt::ArrowCursor);
    else if ((grip.left && grip.top) || (grip.right && grip.bottom))
        setCursor(Qt::SizeFDiagCursor);
    else if ((grip.left && grip.bottom) || (grip.right && grip.top))
        setCursor(Qt::SizeBDiagCursor);
    else
        setCursor(grip.left || grip.right ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    // Passes the event to the base class so its own hover handling still runs.
    QGraphicsObject::hoverMoveEvent(event);
}

void TDifferenceMark::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // Other buttons are ignored so they reach other items or the view.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    fDragEdges = gripAt(event->pos());
    // A press off the grips drags the body, which moves all four edges alike.
    if (!fDragEdges.any())
        fDragEdges = {true, true, true, true};
    fDragStart = event->scenePos();
    // Every move is computed from this start, not from the previous step, so rounding never adds
    // up over a drag.
    fRectAtDragStart = fRect;
    // Selection as the scene does it: a plain click selects this mark alone, Ctrl toggles.
    QGraphicsObject::mousePressEvent(event);
}

void TDifferenceMark::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    // No press started a drag, for example when the press was ignored.
    if (!fDragEdges.any())
        return;
    // Start x 10.7 and pointer x 13.2 give dx = 13 - 10 = 3 whole pixels.
    const std::int32_t dx = pixel(event->scenePos().x()) - pixel(fDragStart.x());
    const std::int32_t dy = pixel(event->scenePos().y()) - pixel(fDragStart.y());
    // The edges are those of the rectangle as shown; map them to the stored corners.
    const bool leftIsLeft = fRectAtDragStart.Left <= fRectAtDragStart.Right;
    const bool topIsTop = fRectAtDragStart.Top <= fRectAtDragStart.Bottom;
    Rect moved = fRectAtDragStart;
    if (leftIsLeft ? fDragEdges.left : fDragEdges.right)
        moved.Left += dx;
    if (leftIsLeft ? fDragEdges.right : fDragEdges.left)
        moved.Right += dx;
    if (topIsTop ? fDragEdges.top : fDragEdges.bottom)
        moved.Top += dy;
    if (topIsTop ? fDragEdges.bottom : fDragEdges.top)
        moved.Bottom += dy;
    // Sub-pixel motion that leaves the offsets unchanged emits nothing.
    if (moved == fRect)
        return;
    setRect(moved);
    emit rectChangedByUser(fRect);
}

void TDifferenceMark::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    // Read before fDragEdges is cleared, which would make any() false.
    const bool dragged = fDragEdges.any() && fRect != fRectAtDragStart;
    fDragEdges = {};
    QGraphicsObject::mouseReleaseEvent(event);
    // Emitted once per drag that changed the mark, carrying the rectangle from before the drag.
    if (dragged)
        emit dragFinished(fRectAtDragStart);
}

QVariant TDifferenceMark::itemChange(GraphicsItemChange change, const QVariant& value) {
    // Called while the selection is about to change, so the scene still sees the old shape.
    if (change == ItemSelectedChange)
        prepareGeometryChange(); // grips widen the shape
    return QGraphicsObject::itemChange(change, value);
}

} // namespace quarmel
