// Generates photo-like picture pairs with known differences, saves them as JPEG (each side at
// its own quality from 75 to 95), PNG and GIF (each side reduced to a palette of its own),
// decodes them with the program's codec and prints how many differences the detector finds
// (recall) and how many of its proposals are true (precision), per format and per kind of
// change. A proposal and a difference match at an IoU of 0.3 or more. Two sets of pairs:
// plain changes (objects recoloured, removed, added, moved and resized; 12x12 pixels and up)
// and subtle ones (14 pixels a side and up, recoloured, tinted, blurred, added or removed
// shapes whose mean change, the largest change of one channel averaged over the shape, is 4 to
// 10% of the range). Then the detector's time on 12-megapixel pairs, and the time to check a
// project of 100 pairs (1024x768) against their marks and to check it again after one edit.
// Usage: detect_bench [pairs per size, default 40]
#include "BenchSupport.h"
#include "detect/DifferenceDetector.h"
#include "detect/PairCheck.h"
#include "publish/PictureFormats.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <climits>
#include <ctime>
#include <gif_lib.h>
#include <unordered_map>

using namespace quarmel;
using namespace quarmel::bench;

namespace {

// generate makes the first five kinds through Change(random.bounded(5)), and generateSubtle the
// last five by adding random.bounded(5) to SubtlyRecoloured. The order must stay in step with
// ChangeNames, and ChangeKinds with the count, since Results indexes its tallies by int(change).
enum class Change {
    Recoloured,
    Removed,
    Added,
    Moved,
    Resized,
    SubtlyRecoloured,
    Tinted,
    Blurred,
    FaintlyAdded,
    FaintlyRemoved
};
constexpr int ChangeKinds = 10;
const char* const ChangeNames[ChangeKinds] = {
    "recoloured",        "removed", "added",   "moved",         "resized",
    "subtly recoloured", "tinted",  "blurred", "faintly added", "faintly removed"};
// GIF sides each get a palette of their own, as an image editor saves them: dithered (the
// error of each pixel spread to its neighbours) or not (smooth gradients fall into bands).
enum class Format { Jpeg, Png, Gif, GifDithered };
// runSize cycles through the formats by n % Formats. FormatNames and the extensions in savedPair
// follow the enum order.
constexpr int Formats = 4;
const char* const FormatNames[Formats] = {"JPEG", "PNG", "GIF", "GIF, dithered"};

// truths and changes are parallel. truths[i] is the box, in picture pixels, covering change i on
// both sides; for a moved object it is the union of its old and new places.
struct GeneratedPair {
    QImage left, right;
    std::vector<QRect> truths;
    std::vector<Change> changes;
};

// Several octaves of smooth colour noise and a fine grain, like a photo's background.
QImage texture(QSize size, QRandomGenerator& random) {
    // Builds four octaves: noise grids 4, 16, 64 and 256 cells across (three quarters as many
    // down), stretched over the picture at opacities of 70, 55, 40 and 25%. Coarse blotches thus
    // get ever finer detail layered on top.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor base = QColor::fromHsv(random.bounded(360), random.bounded(40, 160), 170);
    image.fill(base);
    for (int cells = 4, opacity = 70; cells <= 256; cells *= 4, opacity -= 15) {
        QImage noise(cells, cells * 3 / 4, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixelColor(x, y, base.lighter(random.bounded(60, 150)));
        painter.setOpacity(opacity / 100.0);
        painter.drawImage(image.rect(), noise);
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The grain runs from -6 to 6, is the same for all three channels of a pixel, and is
            // clamped to the range.
            const int grain = int(random.bounded(13)) - 6;
            const QRgb p = line[x];
            line[x] =
                qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                     std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    return image;
}

QColor vividColour(QRandomGenerator& random) {
    // Hue 0 to 359, saturation 120 to 255 and value 90 to 255, since bounded excludes its upper
    // limit.
    return QColor::fromHsv(random.bounded(360), random.bounded(120, 256), random.bounded(90, 256));
}

// An object: an ellipse or a rounded box with a gradient fill, outlined or not.
void drawObject(QPainter& painter, const QRect& rect, const QColor& colour, int kind) {
    QLinearGradient fill(rect.topLeft(), rect.bottomRight());
    fill.setColorAt(0, colour.lighter(125));
    fill.setColorAt(1, colour.darker(125));
    painter.setBrush(fill);
    // Bit 2 of kind adds an outline a sixteenth of the width thick, at least 1 pixel, and bit 1
    // picks an ellipse, so kinds 0 to 3 give all four combinations.
    if (kind & 2)
        painter.setPen(QPen(colour.darker(250), std::max(1, rect.width() / 16)));
    else
        painter.setPen(Qt::NoPen);
    if (kind & 1)
        painter.drawEllipse(rect);
    else
        painter.drawRoundedRect(rect, rect.width() / 5.0, rect.height() / 5.0);
}

// A difference's side, from 12 pixels up to a sixth of the picture, more often small.
int differenceSide(QSize picture, QRandomGenerator& random) {
    const double largest = std::min(picture.width(), picture.height()) / 6.0;
    // The side is log-uniform between 12 and largest. For example, at 1024x768 largest is 128, and
    // a random value of 0.5 gives 12 * sqrt(128 / 12) = 39.
    return int(12 * std::pow(largest / 12, random.generateDouble()));
}

// Free places for differences, each kept apart from the others by gap pixels.
bool placeFree(const QRect& place, const std::vector<QRect>& taken, int gap) {
    // Each taken box is grown by gap on every side before the overlap test.
    return std::none_of(taken.begin(), taken.end(), [&](const QRect& other) {
        return other.adjusted(-gap, -gap, gap, gap).intersects(place);
    });
}

GeneratedPair generate(QSize size, quint32 seed) {
    QRandomGenerator random(seed);
    GeneratedPair pair;
    // The background and 40 objects are drawn once and then copied to the right side, so the sides
    // differ only where changes are drawn below. Qt's implicit sharing detaches the two images
    // once one is painted.
    pair.left = texture(size, random);
    {
        QPainter painter(&pair.left);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 40; ++i) {
            // Background objects are twice a difference's side and may run past the picture's
            // edge, where they are clipped.
            const int side = differenceSide(size, random) * 2;
            drawObject(painter,
                       QRect(random.bounded(size.width()), random.bounded(size.height()), side,
                             side * random.bounded(50, 150) / 100),
                       vividColour(random), random.bounded(4));
        }
    }
    pair.right = pair.left;
    QPainter left(&pair.left), right(&pair.right);
    left.setRenderHint(QPainter::Antialiasing);
    right.setRenderHint(QPainter::Antialiasing);
    const int wanted = random.bounded(3, 10);
    const int gap = std::max(24, size.width() / 100);
    // Attempts are capped at 1000, so a crowded picture may end with fewer differences than
    // wanted.
    for (int attempt = 0; int(pair.truths.size()) < wanted && attempt < 1000; ++attempt) {
        const int w = differenceSide(size, random);
        const int h = std::max(12, w * random.bounded(60, 170) / 100);
        const auto change = Change(random.bounded(5));
        // Leaving 2w + 1 and 2h + 1 pixels at the right and bottom gives a moved or enlarged copy
        // room. A truth that still leaves the picture is rejected below.
        QRect before(random.bounded(size.width() - 2 * w - 1),
                     random.bounded(size.height() - 2 * h - 1), w, h);
        QRect after = before;
        // dx is 20 to 59% of w, and dy comes from h times -40 to 39%; both are then raised to at
        // least 4 pixels.
        if (change == Change::Moved)
            after.translate(std::max(4, w * random.bounded(20, 60) / 100),
                            std::max(4, h * random.bounded(-40, 40) / 100));
        // Scales by 0.6 or 1.5 about the top-left corner.
        if (change == Change::Resized)
            after = QRect(before.topLeft(), before.size() * (random.bounded(2) ? 0.6 : 1.5));
        const QRect truth = before.united(after);
        if (!QRect(QPoint(0, 0), size).contains(truth) || !placeFree(truth, pair.truths, gap))
            continue;
        const QColor colour = vividColour(random);
        const int kind = random.bounded(4);
        switch (change) {
        case Change::Recoloured:
            drawObject(left, before, colour, kind);
            // The hue turns by 100 to 259 degrees and the saturation is raised to at least 160, so
            // the new colour differs plainly.
            drawObject(right, before,
                       QColor::fromHsv((colour.hue() + random.bounded(100, 260)) % 360,
                                       std::max(colour.saturation(), 160), colour.value()),
                       kind);
            break;
        // A removed object exists only on the left, and an added one only on the right.
        case Change::Removed:
            drawObject(left, before, colour, kind);
            break;
        case Change::Added:
            drawObject(right, before, colour, kind);
            break;
        case Change::Moved:
        case Change::Resized:
            drawObject(left, before, colour, kind);
            drawObject(right, after, colour, kind);
            break;
        default: // the subtle changes are made by generateSubtle
            break;
        }
        pair.truths.push_back(truth);
        pair.changes.push_back(change);
    }
    return pair;
}

// A shape's mask over its box: 255 inside, antialiased at its edge.
QImage shapeMask(QSize size, int kind) {
    // The mask is filled black and then painted white with antialiasing, so edge pixels hold
    // partial values that masked uses as mixing weights.
    QImage mask(size, QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QRect box(QPoint(0, 0), size);
    if (kind & 1)
        painter.drawEllipse(box);
    else
        painter.drawRoundedRect(box, size.width() / 5.0, size.height() / 5.0);
    return mask;
}

// base mixed towards over by the mask's share.
QImage masked(const QImage& base, const QImage& over, const QImage& mask) {
    QImage mixed = base;
    for (int y = 0; y < base.height(); ++y) {
        const auto* b = reinterpret_cast<const QRgb*>(base.constScanLine(y));
        const auto* o = reinterpret_cast<const QRgb*>(over.constScanLine(y));
        const auto* m = mask.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(mixed.scanLine(y));
        for (int x = 0; x < base.width(); ++x) {
            // Integer mix: base 100, over 200 and mask 128 give 100 + 100 * 128 / 255 = 150. A
            // mask of 0 keeps base and 255 gives over. All three images must have the same size.
            const auto mix = [&](int from, int to) { return from + (to - from) * m[x] / 255; };
            out[x] = qRgb(mix(qRed(b[x]), qRed(o[x])), mix(qGreen(b[x]), qGreen(o[x])),
                          mix(qBlue(b[x]), qBlue(o[x])));
        }
    }
    return mixed;
}

// The image with every channel moved by the shift, within the range.
QImage shifted(const QImage& image, const int shift[3]) {
    QImage moved = image;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(moved.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(std::clamp(qRed(line[x]) + shift[0], 0, 255),
                           std::clamp(qGreen(line[x]) + shift[1], 0, 255),
                           std::clamp(qBlue(line[x]) + shift[2], 0, 255));
    }
    return moved;
}

// A colour shift whose largest channel moves by about amount, each channel up or down.
void colourShift(QRandomGenerator& random, int amount, int shift[3]) {
    // Each channel moves up or down by 40 to 100% of amount, and then one channel is set to
    // exactly plus or minus amount, so the largest move is amount. With amount 20, the other moves
    // range from 8 to 20.
    for (int c = 0; c < 3; ++c)
        shift[c] = (random.bounded(2) ? 1 : -1) * amount * random.bounded(40, 101) / 100;
    shift[random.bounded(3)] = (random.bounded(2) ? 1 : -1) * amount;
}

// The image box-blurred over (2 radius + 1) pixels a side.
QImage blurred(const QImage& image, int radius) {
    QImage soft = image;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            int sum[3] = {}, count = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    // Coordinates are clamped, so edge pixels are counted repeatedly and count is
                    // always (2 radius + 1) squared.
                    const QPoint p(std::clamp(x + dx, 0, image.width() - 1),
                                   std::clamp(y + dy, 0, image.height() - 1));
                    const QRgb c = image.pixel(p);
                    sum[0] += qRed(c);
                    sum[1] += qGreen(c);
                    sum[2] += qBlue(c);
                    ++count;
                }
            soft.setPixel(x, y, qRgb(sum[0] / count, sum[1] / count, sum[2] / count));
        }
    return soft;
}

// Fine stripes of the colour over the base, something a blur visibly softens.
QImage striped(const QImage& base, const QColor& colour, int period, int contrast) {
    QImage stripes = base;
    QPainter painter(&stripes);
    // One-pixel-wide columns alternate every period pixels between lighter and darker by contrast
    // percent.
    for (int x = 0; x < base.width(); ++x)
        painter.fillRect(QRect(x, 0, 1, base.height()), (x / period) % 2
                                                            ? colour.lighter(100 + contrast)
                                                            : colour.darker(100 + contrast));
    return stripes;
}

// The mean over the shape of the largest change of one channel between a and b.
double meanChange(const QImage& a, const QImage& b, const QImage& mask) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // Only pixels the mask covers by at least half count, so the antialiased rim does not
            // dilute the mean.
            if (mask.constScanLine(y)[x] < 128)
                continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
            ++count;
        }
    // An empty mask gives 0, which generateSubtle rejects as too small.
    return count > 0 ? sum / count : 0;
}

// One subtle change of the picture's part base: its left and right look.
std::pair<QImage, QImage> subtleChange(const QImage& base, Change change, const QImage& mask,
                                       QRandomGenerator& random) {
    // amount, 11 to 25, sets the colour shift that most kinds use. meanChange later decides
    // whether the result is kept.
    const int amount = random.bounded(11, 26);
    int shift[3];
    colourShift(random, amount, shift);
    switch (change) {
    case Change::SubtlyRecoloured: {
        const QColor colour = vividColour(random);
        QImage object = base;
        QPainter(&object).fillRect(object.rect(), colour);
        // The shape is a flat colour on the left and the same colour shifted on the right.
        return {masked(base, object, mask), masked(base, shifted(object, shift), mask)};
    }
    case Change::Tinted:
        return {base, masked(base, shifted(base, shift), mask)};
    case Change::Blurred: {
        // Stripes of period 2 or 3 and contrast 10 to 29% give the left side fine detail. The
        // right side holds the same shape box-blurred with radius 1 or 2.
        const QImage detailed = masked(
            base, striped(base, vividColour(random), random.bounded(2, 4), random.bounded(10, 30)),
            mask);
        return {detailed, masked(detailed, blurred(detailed, random.bounded(1, 3)), mask)};
    }
    case Change::FaintlyAdded:
    case Change::FaintlyRemoved: {
        // The whole patch is shifted and then blurred with radius 3. Only the mask's share of it
        // appears, on the right for an added shape and on the left for a removed one.
        QImage faint = shifted(base, shift);
        QPainter(&faint).drawImage(0, 0, blurred(faint, 3));
        const QImage shape = masked(base, faint, mask);
        return change == Change::FaintlyAdded ? std::pair{base, shape} : std::pair{shape, base};
    }
    default:
        // This case is not reached from generateSubtle, which passes only the five subtle kinds.
        return {base, base};
    }
}

// A photo-like pair with 3 to 9 subtle differences, 14 pixels a side and up, each a change
// whose mean over its shape is 4 to 10% of the range.
GeneratedPair generateSubtle(QSize size, quint32 seed) {
    QRandomGenerator random(seed);
    GeneratedPair pair;
    pair.left = texture(size, random);
    {
        QPainter painter(&pair.left);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 40; ++i) {
            const int side = differenceSide(size, random) * 2;
            drawObject(painter,
                       QRect(random.bounded(size.width()), random.bounded(size.height()), side,
                             side * random.bounded(50, 150) / 100),
                       vividColour(random), random.bounded(4));
        }
    }
    pair.right = pair.left;
    const int wanted = random.bounded(3, 10);
    const int gap = std::max(24, size.width() / 100);
    const double largest = 48;
    for (int attempt = 0; int(pair.truths.size()) < wanted && attempt < 1000; ++attempt) {
        // The width is log-uniform from 14 to 48 pixels, and the height is 60 to 169% of it but at
        // least 14.
        const int w = int(14 * std::pow(largest / 14, random.generateDouble()));
        const int h = std::max(14, w * random.bounded(60, 170) / 100);
        // The place lies wholly inside the picture, so unlike generate no containment check
        // follows.
        const QRect place(random.bounded(size.width() - w), random.bounded(size.height() - h), w,
                          h);
        if (!placeFree(place, pair.truths, gap))
            continue;
        const auto change = Change(int(Change::SubtlyRecoloured) + random.bounded(5));
        const QImage mask = shapeMask(place.size(), random.bounded(2));
        // The patch is cut from the left side after earlier changes were drawn, but placeFree
        // keeps it apart from them, so it is still background.
        const auto [left, right] = subtleChange(pair.left.copy(place), change, mask, random);
        const double mean = meanChange(left, right, mask);
        // A change is kept only if its mean lies between 10.2 and 25.5, that is, 4 and 10% of 255.
        // Otherwise the attempt is spent and a new place and change are drawn.
        if (mean < 0.04 * 255 || mean > 0.1 * 255)
            continue;
        QPainter(&pair.left).drawImage(place.topLeft(), left);
        QPainter(&pair.right).drawImage(place.topLeft(), right);
        pair.truths.push_back(place);
        pair.changes.push_back(change);
    }
    return pair;
}

QByteArray qtEncoded(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A quality of -1 asks Qt for the format's default.
    image.save(&buffer, format, quality);
    return bytes;
}

// A 256-colour indexed picture: its pixels' palette indices and the palette.
struct Indexed {
    int width = 0, height = 0;
    // indices is row-major, with width * height entries, each an index into palette.
    std::vector<GifByteType> indices;
    std::vector<GifColorType> palette;
};

// The nearest palette colour of each colour, each found once.
class NearestColour {
public:
    explicit NearestColour(const std::vector<GifColorType>& palette)
        : fPalette(palette) {}
    GifByteType operator()(int red, int green, int blue) {
        // The answer is cached for each exact colour, so the palette search runs once per distinct
        // colour. The search uses squared RGB distance and keeps the first of equal matches, since
        // the test is strict.
        const auto [kept, added] = fIndex.try_emplace(qRgb(red, green, blue), 0);
        if (added) {
            int best = INT_MAX;
            for (size_t i = 0; i < fPalette.size(); ++i) {
                const int r = fPalette[i].Red - red, g = fPalette[i].Green - green,
                          b = fPalette[i].Blue - blue;
                if (r * r + g * g + b * b < best) {
                    best = r * r + g * g + b * b;
                    kept->second = GifByteType(i);
                }
            }
        }
        return kept->second;
    }

private:
    // This is a reference, so the palette must outlive the object.
    const std::vector<GifColorType>& fPalette;
    std::unordered_map<QRgb, GifByteType> fIndex;
};

// The picture's pixels mapped to the palette with Floyd-Steinberg error diffusion.
void diffuse(const QImage& image, Indexed& indexed) {
    const int width = image.width();
    // Errors are kept multiplied by 16 and divided when applied. Each row has width + 2 slots,
    // with column x stored at x + 1, so the neighbours at x - 1 and x + 1 stay in range at the
    // edges.
    std::vector<int> error(size_t(width + 2) * 3 * 2, 0); // this row's and the next row's
    NearestColour nearest(indexed.palette);
    for (int y = 0; y < image.height(); ++y) {
        // The two rows swap by the parity of y, and the next row is cleared before it gathers
        // error.
        int* here = error.data() + size_t(y % 2) * (width + 2) * 3;
        int* next = error.data() + size_t((y + 1) % 2) * (width + 2) * 3;
        std::fill(next, next + (width + 2) * 3, 0);
        for (int x = 0; x < width; ++x) {
            const QRgb p = image.pixel(x, y);
            int wanted[3] = {qRed(p), qGreen(p), qBlue(p)};
            for (int c = 0; c < 3; ++c)
                wanted[c] = std::clamp(wanted[c] + here[(x + 1) * 3 + c] / 16, 0, 255);
            // This overwrites the index GifQuantizeBuffer chose; only its palette is kept.
            const GifByteType index = nearest(wanted[0], wanted[1], wanted[2]);
            indexed.indices[size_t(y) * width + x] = index;
            const GifColorType& got = indexed.palette[index];
            const int off[3] = {wanted[0] - got.Red, wanted[1] - got.Green, wanted[2] - got.Blue};
            for (int c = 0; c < 3; ++c) {
                // Floyd-Steinberg shares: 7/16 to the right, 3/16 down-left, 5/16 down and 1/16
                // down-right.
                here[(x + 2) * 3 + c] += off[c] * 7;
                next[x * 3 + c] += off[c] * 3;
                next[(x + 1) * 3 + c] += off[c] * 5;
                next[(x + 2) * 3 + c] += off[c];
            }
        }
    }
}

// The picture reduced to its own 256-colour palette, as an image editor saves a GIF.
Indexed quantized(const QImage& image, bool dithered) {
    // The palette always has 256 slots; GifQuantizeBuffer fills them from the picture split into
    // separate red, green and blue planes.
    Indexed indexed{image.width(), image.height(), {}, std::vector<GifColorType>(256)};
    const size_t count = size_t(indexed.width) * indexed.height;
    std::vector<GifByteType> red(count), green(count), blue(count);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const size_t i = size_t(y) * image.width() + x;
            red[i] = GifByteType(qRed(p));
            green[i] = GifByteType(qGreen(p));
            blue[i] = GifByteType(qBlue(p));
        }
    indexed.indices.resize(count);
    int colours = 256;
    GifQuantizeBuffer(unsigned(indexed.width), unsigned(indexed.height), &colours, red.data(),
                      green.data(), blue.data(), indexed.indices.data(), indexed.palette.data());
    if (dithered)
        diffuse(image, indexed);
    return indexed;
}

int appendGif(GifFileType* gif, const GifByteType* data, int length) {
    // This is giflib's output callback. UserData is the QByteArray given to EGifOpen, and
    // returning length reports every byte as written.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

QByteArray gifEncoded(Indexed indexed) {
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, appendGif, &error);
    ColorMapObject* map = GifMakeMapObject(256, indexed.palette.data());
    // Writes one screen 8 bits deep with a global 256-colour map, then one full-size,
    // non-interlaced image without a local map, a row at a time.
    EGifPutScreenDesc(gif, indexed.width, indexed.height, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, indexed.width, indexed.height, false, nullptr);
    for (int y = 0; y < indexed.height; ++y)
        EGifPutLine(gif, indexed.indices.data() + size_t(y) * indexed.width, indexed.width);
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
    return bytes;
}

// The two pictures as the detector gets them after saving in format and decoding with the
// codec. JPEG sides are saved at their own qualities, so lossy noise covers the whole picture.
std::pair<Picture, Picture> saved(const GeneratedPair& pair, Format format,
                                  QRandomGenerator& random) {
    switch (format) {
    case Format::Jpeg:
        // bounded(75, 96) gives qualities 75 to 95, drawn separately for each side from the shared
        // generator.
        return {DecodeJpeg(qtEncoded(pair.left, "JPEG", random.bounded(75, 96))),
                DecodeJpeg(qtEncoded(pair.right, "JPEG", random.bounded(75, 96)))};
    case Format::Png:
        // PNG is lossless, so the detector sees exactly the drawn pixels.
        return {DecodePng(qtEncoded(pair.left, "PNG", -1)),
                DecodePng(qtEncoded(pair.right, "PNG", -1))};
    case Format::Gif:
    case Format::GifDithered: {
        const bool dithered = format == Format::GifDithered;
        return {DecodeGif(gifEncoded(quantized(pair.left, dithered))),
                DecodeGif(gifEncoded(quantized(pair.right, dithered)))};
    }
    }
    // Only reached for a value outside the enum.
    return {};
}

double iou(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    if (common.isEmpty())
        return 0;
    const double shared = double(common.width()) * common.height();
    // Example: two 10x10 boxes 5 pixels apart horizontally share 50 pixels of a 150-pixel union,
    // giving 0.33, which score counts as a match at its 0.3 threshold.
    return shared / (double(a.width()) * a.height() + double(b.width()) * b.height() - shared);
}

QRect toQRect(const Rect& rect) {
    // Rect's Right and Bottom are exclusive, so 1 is subtracted for QRect's inclusive corners, the
    // inverse of savedPair's +1. For example, Left 10 and Right 30 give a QRect 20 pixels wide.
    return QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1));
}

struct Tally {
    // truths and found give recall, and proposals and right give precision. found counts
    // differences matched by any proposal, and right counts proposals matching any difference.
    int truths = 0, found = 0, proposals = 0, right = 0;
    // The precision only where proposals were counted.
    void print(const QString& what) const {
        // max(1, truths) gives 0% instead of a division by zero when no difference was counted.
        Out() << qSetFieldWidth(22) << Qt::left << what << qSetFieldWidth(0)
              << QStringLiteral("recall %1% (%2/%3)")
                     .arg(100.0 * found / std::max(1, truths), 0, 'f', 1)
                     .arg(found)
                     .arg(truths);
        if (proposals > 0)
            Out() << QStringLiteral("  precision %1% (%2/%3)")
                         .arg(100.0 * right / proposals, 0, 'f', 1)
                         .arg(right)
                         .arg(proposals);
        Out() << Qt::endl;
    }
};

struct Results {
    Tally all;
    Tally byFormat[Formats];
    Tally byChange[ChangeKinds];

    void print(const QString& set) const {
        all.print(set);
        for (int f = 0; f < Formats; ++f)
            byFormat[f].print(QStringLiteral("  ") + FormatNames[f]);
        // Change kinds with no differences are left out, so each set prints only its own five.
        // byChange tallies never count proposals, so they print recall only.
        for (int c = 0; c < ChangeKinds; ++c)
            if (byChange[c].truths > 0)
                byChange[c].print(QStringLiteral("  ") + ChangeNames[c]);
    }
};

// Wall and processor time (of all threads) of the detector on 12-megapixel pairs.
struct Times {
    // runSize fills these for both sets, but only for pairs of 12 million pixels or more.
    std::vector<double> seconds, cpuSeconds;
};

double cpuSeconds() {
    timespec time{};
    // This is the processor time of the whole process summed over its threads, so it can exceed
    // wall time when the detector runs in parallel.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) + time.tv_nsec / 1e9;
}

QString machineLoad() {
    QFile file(QStringLiteral("/proc/loadavg"));
    // The first line of Linux's load averages; elsewhere the result is "unknown".
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed()
                                          : QStringLiteral("unknown");
}

void printTimes(const char* what, std::vector<double> seconds) {
    // seconds must not be empty. The median is the element at size / 2, the upper of the two
    // middle values for an even count.
    std::sort(seconds.begin(), seconds.end());
    Out() << "12-megapixel pair (4000x3000), detection only, " << what << ": median "
          << QString::number(seconds[seconds.size() / 2], 'f', 3) << " s, fastest "
          << QString::number(seconds.front(), 'f', 3) << " s, slowest "
          << QString::number(seconds.back(), 'f', 3) << " s over " << seconds.size() << " pairs"
          << Qt::endl;
}

void score(const GeneratedPair& pair, const std::vector<Rect>& proposals, Format format,
           Results& results) {
    std::vector<QRect> found;
    for (const Rect& proposal : proposals)
        found.push_back(toQRect(proposal));
    const auto matches = [](const QRect& a) {
        return [&a](const QRect& b) { return iou(a, b) >= 0.3; };
    };
    // Truths and proposals go to the overall and per-format tallies; the per-change tally receives
    // truths only.
    for (Tally* tally : {&results.all, &results.byFormat[int(format)]}) {
        tally->truths += int(pair.truths.size());
        tally->proposals += int(found.size());
    }
    for (size_t i = 0; i < pair.truths.size(); ++i) {
        Tally& change = results.byChange[int(pair.changes[i])];
        ++change.truths;
        // A difference counts once however many proposals match it, and a proposal counts once
        // however many differences it matches.
        if (std::any_of(found.begin(), found.end(), matches(pair.truths[i]))) {
            ++change.found;
            ++results.all.found;
            ++results.byFormat[int(format)].found;
        }
    }
    for (const QRect& proposal : found)
        if (std::any_of(pair.truths.begin(), pair.truths.end(), matches(proposal))) {
            ++results.all.right;
            ++results.byFormat[int(format)].right;
        }
}

using Generator = GeneratedPair (*)(QSize, quint32);

void runSize(Generator generator, QSize size, int pairs, quint32 firstSeed, Results& results,
             Times& times) {
    // This generator only supplies JPEG qualities; each pair comes from its own seed, firstSeed +
    // n.
    QRandomGenerator random(firstSeed);
    for (int n = 0; n < pairs; ++n) {
        const GeneratedPair pair = generator(size, firstSeed + quint32(n));
        const auto format = Format(n % Formats);
        const auto [left, right] = saved(pair, format, random);
        // The timer starts after saving and decoding, so only detection is measured.
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = cpuSeconds();
        const std::vector<Rect> proposals = DetectDifferences(left, right);
        // Of the sizes runSet uses, only 4000x3000 reaches 12 million pixels.
        if (qint64(size.width()) * size.height() >= 12'000'000) {
            times.cpuSeconds.push_back(cpuSeconds() - cpuStart);
            times.seconds.push_back(timer.nsecsElapsed() / 1e9);
        }
        score(pair, proposals, format, results);
    }
}

Results runSet(Generator generator, int pairs, quint32 seed, Times& times) {
    Results results;
    // The three sizes use seeds seed, seed + 1000 and seed + 2000, and the large size uses seed +
    // 3000. With 40 pairs that is 40 at each size and 10 at 4000x3000.
    for (const QSize& size : {QSize(1024, 768), QSize(1600, 1200), QSize(2400, 1800)}) {
        runSize(generator, size, pairs, seed, results, times);
        seed += 1000;
    }
    runSize(generator, {4000, 3000}, std::max(3, pairs / 4), seed, results, times);
    return results;
}

// The pair saved in format as files of folder, its differences marked.
TDifferenceInfo savedPair(const GeneratedPair& generated, Format format, const QString& folder,
                          int number, QRandomGenerator& random) {
    TDifferenceInfo pair;
    pair.caption = QString::number(number);
    // Both GIF kinds use the gif extension, and the files are named number_1 and number_2.
    const char* const extensions[] = {"jpg", "png", "gif", "gif"};
    pair.image1 = QStringLiteral("%1/%2_1.%3").arg(folder).arg(number).arg(extensions[int(format)]);
    pair.image2 = QStringLiteral("%1/%2_2.%3").arg(folder).arg(number).arg(extensions[int(format)]);
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // qFatal ends the program on a failed write.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    };
    for (const auto& [path, image] :
         {std::pair{pair.image1, &generated.left}, std::pair{pair.image2, &generated.right}}) {
        switch (format) {
        case Format::Jpeg:
            write(path, qtEncoded(*image, "JPEG", random.bounded(75, 96)));
            break;
        case Format::Png:
            write(path, qtEncoded(*image, "PNG", -1));
            break;
        case Format::Gif:
        case Format::GifDithered:
            write(path, gifEncoded(quantized(*image, format == Format::GifDithered)));
            break;
        }
    }
    // Marks get exclusive right and bottom edges, one past QRect's inclusive ones.
    for (const QRect& truth : generated.truths)
        pair.addDifference({truth.left(), truth.top(), truth.right() + 1, truth.bottom() + 1});
    return pair;
}

// Checks a project of 100 marked pairs as quarmel-project check does, then again after one
// pair's marks changed.
void checkProject() {
    // The files and the folder are deleted when folder goes out of scope at the end of the
    // function.
    QTemporaryDir folder;
    QRandomGenerator random(77);
    std::vector<TDifferenceInfo> pairs;
    // Format(n % 3) gives JPEG, PNG and plain GIF only. The fixed seeds 77 and 5000 + n build the
    // same project on every run.
    for (int n = 0; n < 100; ++n)
        pairs.push_back(savedPair(generate({1024, 768}, 5000 + quint32(n)), Format(n % 3),
                                  folder.path(), n + 1, random));
    const auto timed = [](PairChecker& checker, const std::vector<TDifferenceInfo>& pairs) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = cpuSeconds();
        const std::vector<PairCheckOutcome> outcomes = checker.check(pairs);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const double cpu = cpuSeconds() - cpuStart;
        int unmarked = 0, empty = 0, failed = 0;
        for (const PairCheckOutcome& outcome : outcomes) {
            unmarked += int(outcome.check.unmarked.size());
            empty += int(outcome.check.emptyMarks.size());
            failed += outcome.error.isEmpty() ? 0 : 1;
        }
        return QStringLiteral("%1 s wall, %2 s processor (%3 unmarked places, %4 empty marks, "
                              "%5 failures)")
            .arg(seconds, 0, 'f', 2)
            .arg(cpu, 0, 'f', 2)
            .arg(unmarked)
            .arg(empty)
            .arg(failed);
    };
    // One checker serves both checks, so the change in compared() across the second check shows
    // how many pairs that check compared.
    PairChecker checker;
    Out() << "check of 100 marked pairs (1024x768, JPEG, PNG and GIF files) on "
          << QThread::idealThreadCount() << " threads: " << timed(checker, pairs) << Qt::endl;
    const int before = checker.compared();
    // Removes the first mark of the 43rd pair.
    pairs[42].removeDifference(0);
    const QString again = timed(checker, pairs);
    Out() << "check again after one pair lost a mark: " << again << ", pairs compared "
          << checker.compared() - before << Qt::endl;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // A count that toInt cannot read gives 0, which is raised to 1.
    const int pairs = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 40;
    const QString loadBefore = machineLoad();
    Times times;
    // The plain and subtle sets start at seeds 1 and 20001 so they share no pairs, and both add
    // their 12-megapixel timings to times.
    runSet(generate, pairs, 1, times).print(QStringLiteral("plain changes"));
    runSet(generateSubtle, pairs, 20001, times).print(QStringLiteral("subtle changes"));
    printTimes("wall time", times.seconds);
    printTimes("processor time", times.cpuSeconds);
    checkProject();
    // The load averages from before and after show whether other work on the machine may have
    // skewed the timings.
    Out() << "load average before: " << loadBefore << ", after: " << machineLoad() << Qt::endl;
    Out() << "peak memory " << QString::number(PeakMemoryMiB(), 'f', 0) << " MiB" << Qt::endl;
    return 0;
}
