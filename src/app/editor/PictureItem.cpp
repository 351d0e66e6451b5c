#include "editor/PictureItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace quarmel {

namespace {

// No copy is reduced below this many pixels on its longer side.
constexpr int SmallestLevel = 256;

} // namespace

TPictureItem::TPictureItem()
    : fLevels(1) {
    setFlag(ItemUsesExtendedStyleOption);
}

void TPictureItem::setImage(QImage image) {
    prepareGeometryChange();
    // Drawn in the screen's own pixel format, so no frame converts it again.
    if (!image.isNull())
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_RGB32);
    fLevels.assign(1, std::move(image));
}

void TPictureItem::setSmooth(bool smooth) {
    if (smooth == fSmooth)
        return;
    fSmooth = smooth;
    update();
}

QRectF TPictureItem::boundingRect() const {
    return QRectF(QPointF(0, 0), fLevels.front().size());
}

const QImage& TPictureItem::level(int wanted) {
    while (static_cast<int>(fLevels.size()) <= wanted) {
        const QImage& last = fLevels.back();
        if (std::max(last.width(), last.height()) / 2 < SmallestLevel)
            break;
        fLevels.push_back(
            last.scaled(last.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return fLevels[std::min<std::size_t>(static_cast<std::size_t>(wanted), fLevels.size() - 1)];
}

void TPictureItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    if (isNull())
        return;
    const qreal scale =
        QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
    // The most reduced copy still at least as large as the picture on screen.
    const int wanted = scale < 0.5 ? static_cast<int>(std::floor(std::log2(1 / scale) + 1e-9)) : 0;
    const QImage& copy = level(wanted);
    const qreal fx = qreal(copy.width()) / fLevels.front().width();
    const qreal fy = qreal(copy.height()) / fLevels.front().height();
    const QRectF exposed = option->exposedRect.intersected(boundingRect());
    const QRectF source(exposed.x() * fx, exposed.y() * fy, exposed.width() * fx,
                        exposed.height() * fy);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, fSmooth);
    painter->drawImage(exposed, copy, source);
}

} // namespace quarmel
