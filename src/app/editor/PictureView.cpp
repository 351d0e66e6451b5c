/*
 * Shows one picture and its difference marks in its own scene, and turns the user's input into
 * signals. loadPicture shows a copy reduced to fit the viewport at once, then decodes the whole
 * picture on a one-thread pool. fLoad counts loads and clears, so the result of an overtaken load
 * is dropped. Marks are kept in fMarks, their index being what the signals carry. A zoom sets one
 * uniform scale, passes it to the marks and holds an anchor point in place, and any scroll or zoom
 * turns smoothing off until the view rests.
 */
#include "editor/PictureView.h"

#include "editor/DifferenceMark.h"
#include "editor/PictureItem.h"
#include "publish/PictureCodec.h"
#include "util/Error.h"

#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>

namespace quarmel {

namespace {

// How long the view rests before the picture is drawn smoothly.
constexpr int RestMilliseconds = 150;
// Bounds that setZoom clamps every requested zoom to, wider than the steps zoomIn and zoomOut
// walk.
constexpr double MinZoom = 0.02;
constexpr double MaxZoom = 32;
// Steps closer than this count as the same zoom.
constexpr double ZoomTolerance = 1e-3;

} // namespace

TPictureView::TPictureView(QWidget* parent)
    : QGraphicsView(parent) {
    setScene(&fScene);
    setBackgroundBrush(Qt::white);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setDragMode(QGraphicsView::NoDrag);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setFocusPolicy(Qt::StrongFocus);
    // Z -1 puts the picture below items left at the default Z.
    fPicture = new TPictureItem;
    fScene.addItem(fPicture);
    fPicture->setZValue(-1);
    fRest.setSingleShot(true);
    fRest.setInterval(RestMilliseconds);
    // moving() restarts this single-shot timer, so smoothing comes back only after
    // RestMilliseconds without a scroll or a zoom.
    connect(&fRest, &QTimer::timeout, this, [this] { fPicture->setSmooth(true); });
    connect(&fScene, &QGraphicsScene::selectionChanged, this, &TPictureView::markSelectionChanged);
    // One worker thread runs whole-picture decodes one at a time in order, so a decode that waited
    // can see fLoad moved on and skip its work.
    fDecoder.setMaxThreadCount(1);
    connect(&fWhole, &QFutureWatcherBase::finished, this, &TPictureView::wholeDecoded);
}

TPictureView::~TPictureView() {
    // Raising fLoad makes a decode still queued return at once, because its load no longer
    // matches.
    ++fLoad; // a decode still waiting for the worker is not begun

    // The scene, going first, moves the scroll bars: nobody is told of a view going away.
    blockSignals(true);
    horizontalScrollBar()->blockSignals(true);
    verticalScrollBar()->blockSignals(true);
}

void TPictureView::loadPicture(const QString& fileName) {
    // The publisher's own decoder, with its limits: what shows here is what gets published.
    // Reduced or not, the decoder reads all of the file, so a damaged one fails here.
    const QSize room = maximumViewportSize() * devicePixelRatioF();
    ReducedPicture first = DecodePictureReduced(fileName, {room.width(), room.height()});
    const QSize whole(first.wholeSize.width, first.wholeSize.height);
    // The copy is reduced when it has fewer columns than the whole picture; only then is a whole
    // decode started, and otherwise the whole picture is shown already.
    const bool reduced = first.picture.width != whole.width();
    // Taken before the decode starts, so the whole decode carries this load's number.
    const int load = ++fLoad;
    fPicture->setImage(ImageFromPicture(std::move(first.picture)), whole);
    fFileName = fileName;
    updateSceneRect();
    // Shown rough at first; the rest timer smooths it once the view is idle.
    moving();
    if (reduced)
        decodeWhole(fileName, load);
    else
        emit wholePictureShown();
}

void TPictureView::decodeWhole(const QString& fileName, int load) {
    const int count = fPicture->firstLevel();
    // The task copies fileName, load and count; of the view it reads only fLoad, so it can skip a
    // load that was overtaken while it waited.
    fWhole.setFuture(QtConcurrent::run(&fDecoder, [this, fileName, load, count] {
        WholePicture whole{load, {}};
        if (load != fLoad)
            return whole;
        try {
            whole.levels =
                TPictureItem::WholeLevels(ImageFromPicture(DecodePicture(fileName)), count);
        } catch (const Error&) {
            // The file changed since it was read: the reduced copy stays.
        }
        return whole;
    }));
}

void TPictureView::wholeDecoded() {
    // The result is dropped when a newer load or clear came since, when decoding failed, or when
    // the whole picture's size no longer matches the item's size.
    WholePicture whole = fWhole.result();
    if (whole.load != fLoad || whole.levels.empty() ||
        whole.levels.front().size() != fPicture->size())
        return;
    fPicture->setWholeLevels(std::move(whole.levels));
    emit wholePictureShown();
}

QSize TPictureView::pictureSize() const {
    return fPicture->size();
}

void TPictureView::clearPicture() {
    ++fLoad;
    // The raised fLoad makes a whole decode still running for the old file be dropped when it
    // lands.
    fPicture->setImage({});
    fFileName.clear();
    updateSceneRect();
}

void TPictureView::clearMarks() {
    // Every index, so removeMarks does the deleting and sends the single selection signal.
    std::vector<int> all(fMarks.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    removeMarks(all);
}

void TPictureView::clearAll() {
    clearMarks();
    clearPicture();
}

void TPictureView::addDifferenceMark(const Rect& rect) {
    auto* mark = new TDifferenceMark(rect);
    mark->setStyle(fMarkStyle);
    mark->setScreenScale(fZoom);
    fScene.addItem(mark);
    fMarks.push_back(mark);
    connect(mark, &TDifferenceMark::rectChangedByUser, this,
            [this, mark](const Rect& changed) { emit markChangedByUser(indexOf(mark), changed); });
    connect(mark, &TDifferenceMark::dragFinished, this,
            [this, mark](const Rect& before) { emit markDragFinished(indexOf(mark), before); });
    updateSceneRect();
}

void TPictureView::addOverlayMark(TDifferenceMark* mark) {
    mark->setScreenScale(fZoom);
    fScene.addItem(mark);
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
    // Removing from the highest index down keeps the indexes still to remove valid; e.g. {1, 3}
    // removes 3, then 1. The scene is kept quiet while marks go, and one markSelectionChanged
    // follows.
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

void TPictureView::setMarkStyle(MarkStyle style) {
    fMarkStyle = style;
    for (TDifferenceMark* mark : fMarks)
        mark->setStyle(style);
}

void TPictureView::setMarkingMode(bool marking) {
    fMarking = marking;
    // Switching the mode either way drops a box that is half drawn.
    endDrawing();
    viewport()->setCursor(marking ? Qt::CrossCursor : Qt::ArrowCursor);
}

void TPictureView::endDrawing() {
    fDrawing = false;
    delete fRubberBox;
    fRubberBox = nullptr;
}

// ---- Zoom ------------------------------------------------------------------------------

const std::vector<double>& TPictureView::ZoomSteps() {
    // The steps are in ascending order, which zoomIn and zoomOut rely on to find the neighbouring
    // step.
    static const std::vector<double> steps = {0.05, 0.1, 0.125, 0.25, 1.0 / 3, 0.5, 2.0 / 3, 1,
                                              1.5,  2,   3,     4,    6,       8,   12,      16};
    return steps;
}

void TPictureView::setZoom(double zoom, std::optional<QPoint> anchor) {
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    // The tolerance squared (1e-6) ignores only a zoom that is practically equal; ZoomTolerance
    // itself tells steps apart in zoomIn and zoomOut.
    if (std::abs(zoom - fZoom) < ZoomTolerance * ZoomTolerance)
        return;
    // Any zoom ends fit mode; zoomToFit sets it again after calling here.
    fFitting = false;
    const QPoint at = anchor.value_or(viewport()->rect().center());
    // This is the scene point under the anchor before scaling. Example: with the scroll at 50,
    // scene x 150 lies under viewport x 100; at zoom 2 it moves to 250, so the scroll grows by 150
    // to 200.
    const QPointF held = mapToScene(at);
    fZoom = zoom;
    setTransform(QTransform::fromScale(zoom, zoom));
    // Every TDifferenceMark in the scene gets the new scale, overlay marks included, not only
    // those in fMarks.
    for (QGraphicsItem* item : fScene.items()) {
        if (auto* mark = dynamic_cast<TDifferenceMark*>(item))
            mark->setScreenScale(zoom);
    }
    // Scroll the held picture point back under the anchor.
    setScrollPosition(scrollPosition() + mapFromScene(held) - at);
    moving();
    emit zoomChanged(fZoom);
}

void TPictureView::zoomIn(std::optional<QPoint> anchor) {
    const std::vector<double>& steps = ZoomSteps();
    // This finds the first step above the zoom by more than the tolerance; e.g. from 0.7 after a
    // fit, zoomIn goes to 1.
    const auto next = std::find_if(steps.begin(), steps.end(), [this](double step) {
        return step > fZoom * (1 + ZoomTolerance);
    });
    if (next != steps.end())
        setZoom(*next, anchor);
}

void TPictureView::zoomOut(std::optional<QPoint> anchor) {
    const std::vector<double>& steps = ZoomSteps();
    // Searching down from the top finds the largest step below the zoom; e.g. from 0.7, zoomOut
    // goes to 2/3.
    const auto next = std::find_if(steps.rbegin(), steps.rend(), [this](double step) {
        return step < fZoom * (1 - ZoomTolerance);
    });
    if (next != steps.rend())
        setZoom(*next, anchor);
}

double TPictureView::fitZoom() const {
    const QSize picture = pictureSize();
    if (picture.isEmpty())
        return 1;
    // The room with no scroll bars, which a whole picture does not need.
    const QSize room = maximumViewportSize();
    // The smaller ratio fits both sides; e.g. a 2000 x 1000 picture in 800 x 600 gives min(0.4,
    // 0.6) = 0.4.
    return std::min(double(room.width()) / picture.width(),
                    double(room.height()) / picture.height());
}

double TPictureView::openingZoom() const {
    // The opening zoom is never above 1, so a small picture opens at its own size instead of
    // enlarged.
    return std::min(1.0, fitZoom());
}

void TPictureView::zoomToFit() {
    // Anchored at the origin and then scrolled there, so the fitted picture starts at the top
    // left; fFitting is set last because setZoom clears it.
    setZoom(fitZoom(), QPoint(0, 0));
    setScrollPosition({0, 0});
    fFitting = true;
}

void TPictureView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    // While in fit mode, each resize fits the picture again, until some other zoom ends the mode.
    if (fFitting)
        zoomToFit();
}

void TPictureView::scrollContentsBy(int dx, int dy) {
    QGraphicsView::scrollContentsBy(dx, dy);
    moving();
}

void TPictureView::moving() {
    fPicture->setSmooth(false);
    fRest.start();
}

void TPictureView::wheelEvent(QWheelEvent* event) {
    // Without Ctrl the wheel scrolls as usual; with it, each event moves one zoom step about the
    // pointer, whatever the size of the delta.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    if (event->angleDelta().y() > 0)
        zoomIn(at);
    else if (event->angleDelta().y() < 0)
        zoomOut(at);
    event->accept();
}

void TPictureView::keyPressEvent(QKeyEvent* event) {
    // Escape is sent whether or not any mark is selected.
    if (event->key() == Qt::Key_Escape) {
        emit escapePressed();
        event->accept();
        return;
    }
    // Delete and the arrow keys act on marks only when some are selected; otherwise the key goes
    // to QGraphicsView's own handling.
    if (selectedMarks().empty() || fMarks.empty()) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    // Shift moves marks ten pixels at a time, otherwise one.
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Delete:
        emit deleteMarksRequested();
        break;
    case Qt::Key_Left:
        emit moveMarksRequested(-step, 0);
        break;
    case Qt::Key_Right:
        emit moveMarksRequested(step, 0);
        break;
    case Qt::Key_Up:
        emit moveMarksRequested(0, -step);
        break;
    case Qt::Key_Down:
        emit moveMarksRequested(0, step);
        break;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
}

QPoint TPictureView::picturePixel(const QPointF& viewPoint) const {
    // The exact point, not the nearest viewport pixel: below 100% a viewport pixel spans
    // several picture pixels.
    const QPointF scenePoint = viewportTransform().inverted().map(viewPoint);
    // Flooring keeps points left of or above the picture at negative pixels; e.g. -0.5 gives -1,
    // where truncating would give 0.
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
    // normalized() lets an area with its corners swapped still be scrolled into view.
    ensureVisible(
        QRectF(QPointF(area.Left, area.Top), QPointF(area.Right, area.Bottom)).normalized());
}

Rect TPictureView::boxFromDrag(const QPoint& end) const {
    // A click with no drag reuses the size of the last drawn box from the click point; e.g. after
    // a 40 x 20 box, a click at (10, 10) gives (10, 10, 50, 30).
    if (end == fDrawStart)
        return {fDrawStart.x(), fDrawStart.y(), fDrawStart.x() + fLastBoxWidth,
                fDrawStart.y() + fLastBoxHeight};
    // A drag keeps its start and end as they are, so Right may lie left of Left; the sizes stored
    // on release are therefore absolute values.
    return {fDrawStart.x(), fDrawStart.y(), end.x(), end.y()};
}

void TPictureView::mousePressEvent(QMouseEvent* event) {
    if (!fMarking || event->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    // Only a left press in marking mode starts a box; the press is not passed on, so a mark under
    // it is neither selected nor dragged.
    fDrawing = true;
    fDrawStart = picturePixel(event->position());
    // A pen of width 0 draws a one-pixel line at every zoom; the box is a scene item, deleted by
    // endDrawing.
    fRubberBox = fScene.addRect(QRectF(fDrawStart, QSizeF(0, 0)), QPen(Qt::red, 0, Qt::DashLine));
}

void TPictureView::mouseMoveEvent(QMouseEvent* event) {
    if (!fDrawing) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPoint end = picturePixel(event->position());
    // The box is normalized so that a drag up or to the left still shows.
    fRubberBox->setRect(QRectF(fDrawStart, end).normalized());
}

void TPictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (!fDrawing || event->button() != Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    const Rect box = boxFromDrag(picturePixel(event->position()));
    // Stored for a later click without a drag, as boxFromDrag uses it.
    fLastBoxWidth = std::abs(box.Right - box.Left);
    fLastBoxHeight = std::abs(box.Bottom - box.Top);
    endDrawing();
    // The mark is added before markDrawn goes out, so receivers find it at the last index of
    // fMarks.
    addDifferenceMark(box);
    // Whether Shift was held goes out with the box.
    emit markDrawn(box, event->modifiers() & Qt::ShiftModifier);
}

void TPictureView::updateSceneRect() {
    // The scene area covers the picture and every mark, so a mark lying off the picture can still
    // be scrolled to.
    QRectF area = fPicture->boundingRect();
    // The marks' own areas, not their grips: a mark on the picture's edge needs no scrolling.
    for (const TDifferenceMark* mark : fMarks) {
        const Rect r = mark->rect();
        area |= QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)).normalized();
    }
    // Joining a 1 x 1 rect at the origin keeps the scene rect from being empty when there is no
    // picture and no mark.
    fScene.setSceneRect(area.united(QRectF(0, 0, 1, 1)));
}

} // namespace quarmel
