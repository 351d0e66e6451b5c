#include "editor/PictureView.h"

#include "editor/DifferenceMark.h"
#include "lang/LangStrings.h"
#include "util/Error.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QImageReader>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace quarmel {

TPictureView::TPictureView(QWidget* parent)
    : QGraphicsView(parent) {
    setScene(&fScene);
    setBackgroundBrush(Qt::white);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setDragMode(QGraphicsView::NoDrag);
    fPicture = fScene.addPixmap({});
    fPicture->setZValue(-1);
    connect(&fScene, &QGraphicsScene::selectionChanged, this, &TPictureView::markSelectionChanged);
}

void TPictureView::loadPicture(const QString& fileName) {
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull())
        throw Error(LangText(126, fileName, reader.errorString()));
    fPicture->setPixmap(QPixmap::fromImage(image));
    fFileName = fileName;
    updateSceneRect();
}

void TPictureView::clearPicture() {
    fPicture->setPixmap({});
    fFileName.clear();
    updateSceneRect();
}

void TPictureView::clearAll() {
    removeMarks([this] {
        std::vector<int> all(fMarks.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<int>(i);
        return all;
    }());
    clearPicture();
}

void TPictureView::addDifferenceMark(const Rect& rect) {
    auto* mark = new TDifferenceMark(rect);
    fScene.addItem(mark);
    fMarks.push_back(mark);
    connect(mark, &TDifferenceMark::rectChangedByUser, this,
            [this, mark](const Rect& changed) { emit markChangedByUser(indexOf(mark), changed); });
    connect(mark, &TDifferenceMark::dragFinished, this,
            [this, mark](const Rect& before) { emit markDragFinished(indexOf(mark), before); });
    updateSceneRect();
}

int TPictureView::indexOf(const TDifferenceMark* mark) const {
    return static_cast<int>(std::find(fMarks.begin(), fMarks.end(), mark) - fMarks.begin());
}

void TPictureView::setMarkRect(int index, const Rect& rect) {
    fMarks.at(static_cast<std::size_t>(index))->setRect(rect);
}

Rect TPictureView::markRect(int index) const {
    return fMarks.at(static_cast<std::size_t>(index))->rect();
}

void TPictureView::removeMarks(const std::vector<int>& indexes) {
    std::vector<int> sorted = indexes;
    std::sort(sorted.rbegin(), sorted.rend());
    const QSignalBlocker quiet(&fScene);
    for (int index : sorted) {
        delete fMarks.at(static_cast<std::size_t>(index));
        fMarks.erase(fMarks.begin() + index);
    }
    if (!indexes.empty())
        emit markSelectionChanged();
    updateSceneRect();
}

std::vector<int> TPictureView::selectedMarks() const {
    std::vector<int> selected;
    for (std::size_t i = 0; i < fMarks.size(); ++i) {
        if (fMarks[i]->isSelected())
            selected.push_back(static_cast<int>(i));
    }
    return selected;
}

void TPictureView::selectMark(int index, bool selected) {
    fMarks.at(static_cast<std::size_t>(index))->setSelected(selected);
}

void TPictureView::setMarkingMode(bool marking) {
    fMarking = marking;
    fDrawing = false;
    delete fRubberBox;
    fRubberBox = nullptr;
    viewport()->setCursor(marking ? Qt::CrossCursor : Qt::ArrowCursor);
}

QPoint TPictureView::picturePixel(const QPoint& viewPoint) const {
    const QPointF scenePoint = mapToScene(viewPoint);
    return {static_cast<int>(std::floor(scenePoint.x())),
            static_cast<int>(std::floor(scenePoint.y()))};
}

QPoint TPictureView::scrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TPictureView::setScrollPosition(const QPoint& position) {
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

void TPictureView::showArea(const Rect& area) {
    ensureVisible(
        QRectF(QPointF(area.Left, area.Top), QPointF(area.Right, area.Bottom)).normalized());
}

Rect TPictureView::boxFromDrag(const QPoint& end) const {
    if (end == fDrawStart)
        return {fDrawStart.x(), fDrawStart.y(), fDrawStart.x() + fLastBoxWidth,
                fDrawStart.y() + fLastBoxHeight};
    return {fDrawStart.x(), fDrawStart.y(), end.x(), end.y()};
}

void TPictureView::mousePressEvent(QMouseEvent* event) {
    if (!fMarking || event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    fDrawing = true;
    fDrawStart = picturePixel(event->position().toPoint());
    fRubberBox = fScene.addRect(QRectF(fDrawStart, QSizeF(0, 0)), QPen(Qt::red, 0, Qt::DashLine));
}

void TPictureView::mouseMoveEvent(QMouseEvent* event) {
    if (!fDrawing) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPoint end = picturePixel(event->position().toPoint());
    fRubberBox->setRect(QRectF(fDrawStart, end).normalized());
}

void TPictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (!fDrawing || event->button() != Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    const Rect box = boxFromDrag(picturePixel(event->position().toPoint()));
    fLastBoxWidth = std::abs(box.Right - box.Left);
    fLastBoxHeight = std::abs(box.Bottom - box.Top);
    setMarkingMode(false);
    addDifferenceMark(box);
    emit markDrawn(box);
}

void TPictureView::updateSceneRect() {
    QRectF area = fPicture->boundingRect();
    for (const TDifferenceMark* mark : fMarks)
        area |= mark->boundingRect();
    fScene.setSceneRect(area.united(QRectF(0, 0, 1, 1)));
}

} // namespace quarmel
