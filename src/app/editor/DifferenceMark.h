#pragma once

#include "editor/EditorPreferences.h"
#include "model/DifferenceInfo.h"

#include <QGraphicsObject>

namespace quarmel {

// One difference drawn over a picture, in picture pixels, shown in a mark style. A selected
// mark shows grips of a constant size on screen at every zoom; it moves with the mouse and
// resizes by its grips.
class TDifferenceMark : public QGraphicsObject {
    Q_OBJECT
public:
    explicit TDifferenceMark(const Rect& rect, QGraphicsItem* parent = nullptr);

    Rect rect() const { return fRect; }
    // A proposed difference, not yet the pair's: shown outlined in its own colour over a light
    // tint, so the picture stays visible.
    void setProposal(bool proposal);
    bool isProposal() const { return fProposal; }
    void setRect(const Rect& rect);
    void setStyle(MarkStyle style);
    // Screen pixels per picture pixel of the view showing the mark, which keeps the grips'
    // size on screen.
    void setScreenScale(qreal scale);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The grips' size on screen, in pixels.
    static constexpr int GripSize = 7;

signals:
    // The user moves or resizes the mark; emitted at every step of the drag.
    void rectChangedByUser(const Rect& rect);
    // A drag that changed the mark ended; before is the mark as it was when the drag began.
    void dragFinished(const Rect& before);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    // Which edges a drag moves: a grip moves one or two edges, the body moves all four.
    struct Edges {
        bool left = false, top = false, right = false, bottom = false;
        bool any() const { return left || top || right || bottom; }
    };
    QRectF normalized() const;
    Edges gripAt(const QPointF& point) const;
    // The grips' size in picture pixels.
    qreal gripReach() const { return GripSize / fScreenScale; }
    void paintArea(QPainter& painter, const QRectF& area) const;

    Rect fRect;
    MarkStyle fStyle = MarkStyle::Outline;
    qreal fScreenScale = 1;
    bool fProposal = false;
    Edges fDragEdges;
    QPointF fDragStart;
    Rect fRectAtDragStart;
};

} // namespace quarmel
