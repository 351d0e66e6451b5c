#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <vector>

namespace quarmel {

// A picture in a scene, one scene unit per pixel, drawn quickly at every zoom: below half
// size it draws from a reduced copy (halved as often as the zoom allows, each made once when
// first needed), and it smooths the scaling only when asked to (when the view is idle).
class TPictureItem : public QGraphicsItem {
public:
    TPictureItem();

    void setImage(QImage image);
    const QImage& image() const { return fLevels.front(); }
    bool isNull() const { return fLevels.front().isNull(); }
    void setSmooth(bool smooth);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // The copy to draw at the scale: halved level times.
    const QImage& level(int level);

    std::vector<QImage> fLevels;
    bool fSmooth = false;
};

} // namespace quarmel
