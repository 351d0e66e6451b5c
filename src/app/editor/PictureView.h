#pragma once

#include "model/DifferenceInfo.h"

#include <QGraphicsView>
#include <vector>

class QGraphicsPixmapItem;
class QGraphicsRectItem;

namespace quarmel {

class TDifferenceMark;

// One side of a pair: the picture at its own size on white, with the difference marks over it.
// In marking mode the next drag (or click) draws one new mark.
class TPictureView : public QGraphicsView {
    Q_OBJECT
public:
    explicit TPictureView(QWidget* parent = nullptr);

    // Shows the picture (its format found from the content); the marks stay. Raises Error when
    // the file cannot be read, keeping what the view showed.
    void loadPicture(const QString& fileName);
    // Removes the picture; the marks stay.
    void clearPicture();
    // Removes the picture and every mark.
    void clearAll();
    // The file of the picture shown; empty when none.
    const QString& fileName() const { return fFileName; }
    bool hasPicture() const { return !fFileName.isEmpty(); }

    void addDifferenceMark(const Rect& rect);
    void setMarkRect(int index, const Rect& rect);
    // Removes the marks at the given positions; later marks close up.
    void removeMarks(const std::vector<int>& indexes);
    int markCount() const { return static_cast<int>(fMarks.size()); }
    Rect markRect(int index) const;
    // Positions of the selected marks, in ascending order.
    std::vector<int> selectedMarks() const;
    void selectMark(int index, bool selected = true);

    void setMarkingMode(bool marking);
    bool isMarkingMode() const { return fMarking; }

    // Picture pixel under a point of the view.
    QPoint picturePixel(const QPoint& viewPoint) const;

    // The scroll bars' positions, to come back to after the view is filled again.
    QPoint scrollPosition() const;
    void setScrollPosition(const QPoint& position);
    // Scrolls as little as needed to show the area of the picture.
    void showArea(const Rect& area);

signals:
    // A new mark was drawn on this view (it is already on it, at the end).
    void markDrawn(const Rect& rect);
    // The user moves or resizes mark index; emitted at every step of a drag.
    void markChangedByUser(int index, const Rect& rect);
    // A drag of mark index ended; before is the mark as it was when the drag began.
    void markDragFinished(int index, const Rect& before);
    void markSelectionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateSceneRect();
    int indexOf(const TDifferenceMark* mark) const;
    Rect boxFromDrag(const QPoint& end) const;

    QGraphicsScene fScene;
    QGraphicsPixmapItem* fPicture = nullptr;
    QGraphicsRectItem* fRubberBox = nullptr;
    std::vector<TDifferenceMark*> fMarks;
    QString fFileName;
    bool fMarking = false;
    bool fDrawing = false;
    QPoint fDrawStart;
    int fLastBoxWidth = 63;
    int fLastBoxHeight = 63;
};

} // namespace quarmel
