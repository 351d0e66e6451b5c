#pragma once

#include "editor/EditorPreferences.h"
#include "model/DifferenceInfo.h"

#include <QFutureWatcher>
#include <QGraphicsView>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <optional>
#include <vector>

class QGraphicsRectItem;

namespace quarmel {

class TDifferenceMark;
class TPictureItem;

// One side of a pair: the picture on white at a zoom, with the difference marks over it.
// In marking mode the next drag (or click) draws one new mark. Ctrl+wheel zooms at the
// cursor; with marks selected, Del and the arrow keys ask for them to be deleted or moved.
class TPictureView : public QGraphicsView {
    Q_OBJECT
public:
    explicit TPictureView(QWidget* parent = nullptr);
    ~TPictureView() override;

    // Shows the PNG, JPEG or GIF picture (its format found from the content); the marks stay.
    // Raises Error with the decoder's reason when the file cannot be read or is no whole
    // picture, keeping what the view showed. A JPEG much larger than the view shows at once
    // from a copy the decoder reduced to the view's size, and in full detail once a worker has
    // decoded it whole (see wholePictureShown).
    void loadPicture(const QString& fileName);
    // Removes the picture; the marks stay.
    void clearPicture();
    // Removes every mark.
    void clearMarks();
    // Removes the picture and every mark.
    void clearAll();
    // The file of the picture shown; empty when none.
    const QString& fileName() const { return fFileName; }
    bool hasPicture() const { return !fFileName.isEmpty(); }
    // The picture's size in pixels; empty when none.
    QSize pictureSize() const;

    void addDifferenceMark(const Rect& rect);
    // Shows a mark that is none of the pair's (such as a proposal) at the view's zoom; the
    // caller keeps it.
    void addOverlayMark(TDifferenceMark* mark);
    void setMarkRect(int index, const Rect& rect);
    // Removes the marks at the given positions; later marks close up.
    void removeMarks(const std::vector<int>& indexes);
    int markCount() const { return static_cast<int>(fMarks.size()); }
    Rect markRect(int index) const;
    // Positions of the selected marks, in ascending order.
    std::vector<int> selectedMarks() const;
    void selectMark(int index, bool selected = true);
    void setMarkStyle(MarkStyle style);

    void setMarkingMode(bool marking);
    bool isMarkingMode() const { return fMarking; }

    // Screen pixels per picture pixel: 1 is 100%.
    double zoom() const { return fZoom; }
    // Zooms keeping the picture pixel under anchor (a point of the viewport) where it is; by
    // default the one in the middle of the view.
    void setZoom(double zoom, std::optional<QPoint> anchor = std::nullopt);
    // The next zoom step up or down from the present zoom.
    void zoomIn(std::optional<QPoint> anchor = std::nullopt);
    void zoomOut(std::optional<QPoint> anchor = std::nullopt);
    // Shows the whole picture, and keeps it whole as the view is resized, until the next zoom.
    void zoomToFit();
    bool isFitting() const { return fFitting; }
    // The zoom that shows the whole picture.
    double fitZoom() const;
    // 100%, or Fit when the picture is larger than the view.
    double openingZoom() const;
    // The zoom steps of zoomIn and zoomOut, ascending.
    static const std::vector<double>& ZoomSteps();

    // Picture pixel under a point of the view.
    QPoint picturePixel(const QPointF& viewPoint) const;

    // The scroll bars' positions, to come back to after the view is filled again.
    QPoint scrollPosition() const;
    void setScrollPosition(const QPoint& position);
    // Scrolls as little as needed to show the area of the picture.
    void showArea(const Rect& area);

signals:
    // A new mark was drawn on this view (it is already on it, at the end); more when the user
    // held Shift to go on marking.
    void markDrawn(const Rect& rect, bool more);
    // The user moves or resizes mark index; emitted at every step of a drag.
    void markChangedByUser(int index, const Rect& rect);
    // A drag of mark index ended; before is the mark as it was when the drag began.
    void markDragFinished(int index, const Rect& before);
    void markSelectionChanged();
    void zoomChanged(double zoom);
    // Del with marks selected.
    void deleteMarksRequested();
    // An arrow key with marks selected: move them by (dx, dy) picture pixels.
    void moveMarksRequested(int dx, int dy);
    // Esc.
    void escapePressed();
    // The picture loaded last shows in full detail: at once for most pictures, a little later
    // for one that showed reduced first.
    void wholePictureShown();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateSceneRect();
    int indexOf(const TDifferenceMark* mark) const;
    Rect boxFromDrag(const QPoint& end) const;
    void endDrawing();
    // The picture is drawn roughly while the view moves, and smoothly once it rests.
    void moving();
    // Decodes the whole picture of load number load on the worker, with the copies to draw
    // from that are finer than the reduced one shown.
    void decodeWhole(const QString& fileName, int load);
    void wholeDecoded();

    // A picture decoded whole for a load, and its finer copies: none when that load was over
    // before it began.
    struct WholePicture {
        int load = 0;
        std::vector<QImage> levels;
    };

    QGraphicsScene fScene;
    TPictureItem* fPicture = nullptr;
    QGraphicsRectItem* fRubberBox = nullptr;
    std::vector<TDifferenceMark*> fMarks;
    QString fFileName;
    MarkStyle fMarkStyle = MarkStyle::Outline;
    bool fMarking = false;
    bool fDrawing = false;
    QPoint fDrawStart;
    int fLastBoxWidth = 63;
    int fLastBoxHeight = 63;
    double fZoom = 1;
    bool fFitting = false;
    QTimer fRest;
    // Counts the loads and clearings of the picture: a whole picture decoded for an earlier one
    // is dropped.
    std::atomic<int> fLoad = 0;
    QFutureWatcher<WholePicture> fWhole;
    // Last, so that it is the first to go: it waits for the worker.
    QThreadPool fDecoder;
};

} // namespace quarmel
