#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <vector>

namespace quarmel {

// A picture in a scene, one scene unit per pixel, drawn quickly at every zoom: below half
// size it draws from a reduced copy (halved as often as the zoom allows, each made once when
// first needed), and it smooths the scaling only when asked to (when the view is idle). It may
// start from a copy reduced by a power of two, shown at the whole picture's size until the
// whole picture comes; that copy then stays the one drawn at its scale.
class TPictureItem : public QGraphicsItem {
public:
    TPictureItem();

    // Shows image as a picture of size pixels, image being the picture itself or a copy of it
    // halved one or more times; size defaults to the image's own.
    void setImage(QImage image, QSize size = {});
    // How often the whole picture was halved to the copy setImage was given.
    int firstLevel() const;
    // The whole picture of the reduced copy shown, with its copies halved fewer than
    // firstLevel times, as WholeLevels makes them.
    void setWholeLevels(std::vector<QImage> levels);
    // The picture's size in pixels (scene units).
    QSize size() const { return fSize; }
    bool isNull() const { return fSize.isEmpty(); }
    void setSmooth(bool smooth);

    // The whole picture in the format drawn fastest (the screen's own), and its copies halved
    // once, twice... up to count copies in all: work to do off the GUI thread.
    static std::vector<QImage> WholeLevels(QImage whole, int count);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // The copy to draw at the scale of the picture halved wanted times: that copy, made from
    // the finest copy there is when missing, or the finest copy there is when none is finer.
    const QImage& level(int wanted);

    // By times halved; null where not made yet.
    std::vector<QImage> fLevels;
    QSize fSize;
    bool fSmooth = false;
};

} // namespace quarmel
