/*
 * Keeps a picture as a ladder of copies indexed by times halved, index 0 being the whole picture,
 * and paints from the copy that suits the zoom. setImage puts the first copy at its index and
 * sizes the ladder. setWholeLevels later fills the finer indexes from a background decode, and
 * level makes coarser copies on demand by halving. paint maps the exposed scene area onto the
 * chosen copy's pixels, so any copy draws at the picture's full size in scene units.
 */
#include "editor/PictureItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>

namespace quarmel {

namespace {

// No copy is reduced below this many pixels on its longer side.
constexpr int SmallestLevel = 256;

// Converting once here spares the painter a conversion at each draw; a null image is returned as
// it is.
QImage forScreen(QImage image) {
    if (!image.isNull())
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_RGB32);
    return image;
}

QImage halved(const QImage& image) {
    return image.scaled(image.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

TPictureItem::TPictureItem() {
    setFlag(ItemUsesExtendedStyleOption);
}

std::vector<QImage> TPictureItem::WholeLevels(QImage whole, int count) {
    std::vector<QImage> levels{forScreen(std::move(whole))};
    while (static_cast<int>(levels.size()) < count)
        levels.push_back(halved(levels.back()));
    return levels;
}

void TPictureItem::setImage(QImage image, QSize size) {
    prepareGeometryChange();
    // A null image leaves an empty size, which is what isNull reports.
    fSize = size.isEmpty() || image.isNull() ? image.size() : size;
    fLevels.clear();
    if (image.isNull())
        return;
    // Times halved: the power of two nearest to the reduction.
    const auto times = static_cast<std::size_t>(
        std::max(0L, std::lround(std::log2(double(fSize.width()) / image.width()))));
    fLevels.resize(times + 1);
    fLevels[times] = forScreen(std::move(image));
}

int TPictureItem::firstLevel() const {
    return static_cast<int>(fLevels.size()) - 1;
}

void TPictureItem::setWholeLevels(std::vector<QImage> levels) {
    // With levels of firstLevel entries, as WholeLevels makes them, the indexes below firstLevel
    // are filled and the copy setImage placed stays.
    for (std::size_t i = 0; i < levels.size() && i < fLevels.size(); ++i)
        fLevels[i] = std::move(levels[i]);
    update();
}

void TPictureItem::setSmooth(bool smooth) {
    if (smooth == fSmooth)
        return;
    fSmooth = smooth;
    update();
}

QRectF TPictureItem::boundingRect() const {
    return QRectF(QPointF(0, 0), fSize);
}

const QImage& TPictureItem::level(int wanted) {
    // The nearest copy at least as fine as wanted, halved until it is that copy.
    auto at = std::min(static_cast<std::size_t>(wanted), fLevels.size() - 1);
    while (at > 0 && fLevels[at].isNull())
        --at;
    if (fLevels[at].isNull()) // none is finer: the finest there is
        return *std::find_if(fLevels.begin(), fLevels.end(),
                             [](const QImage& copy) { return !copy.isNull(); });
    for (; at < static_cast<std::size_t>(wanted); ++at) {
        const QImage& last = fLevels[at];
        // Halving stops before a copy would fall under SmallestLevel on its longer side, returning
        // a copy finer than wanted; e.g. a 400-pixel copy would halve to 200, under 256, so it is
        // kept.
        if (std::max(last.width(), last.height()) / 2 < SmallestLevel)
            break;
        QImage next = halved(last);
        // The ladder grows only as far as a halving needs, one index at a time.
        if (fLevels.size() <= at + 1)
            fLevels.resize(at + 2);
        fLevels[at + 1] = std::move(next);
    }
    return fLevels[at];
}

void TPictureItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    if (isNull())
        return;
    const qreal scale =
        QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
    // The most reduced copy still at least as large as the picture on screen.
    const int wanted = scale < 0.5 ? static_cast<int>(std::floor(std::log2(1 / scale) + 1e-9)) : 0;
    const QImage& copy = level(wanted);
    // These map scene units to the copy's pixels; e.g. the copy of a 4000-wide picture halved
    // twice gives fx 0.25.
    const qreal fx = qreal(copy.width()) / fSize.width();
    const qreal fy = qreal(copy.height()) / fSize.height();
    const QRectF exposed = option->exposedRect.intersected(boundingRect());
    const QRectF source(exposed.x() * fx, exposed.y() * fy, exposed.width() * fx,
                        exposed.height() * fy);
    // Smooth scaling only once the view has rested, so panning and zooming stay fast.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, fSmooth);
    painter->drawImage(exposed, copy, source);
}

} // namespace quarmel
