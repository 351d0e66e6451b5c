// Generates photo-like picture pairs with known differences (objects recoloured, removed,
// added, moved and resized; 12x12 pixels and up), saves them as JPEG (each side at its own
// quality from 75 to 95), PNG and GIF (the right side repainted in the left side's palette),
// decodes them with the program's codec and prints how many
// differences the detector finds (recall), how many of its proposals are true (precision) and
// its time on 12-megapixel pairs. A proposal and a difference match at an IoU of 0.3 or more.
// Usage: detect_bench [pairs per size, default 40]
#include "BenchSupport.h"
#include "detect/DifferenceDetector.h"
#include "publish/PictureFormats.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <ctime>
#include <gif_lib.h>

using namespace quarmel;
using namespace quarmel::bench;

namespace {

enum class Change { Recoloured, Removed, Added, Moved, Resized };
const char* const ChangeNames[] = {"recoloured", "removed", "added", "moved", "resized"};
enum class Format { Jpeg, Png, Gif };
const char* const FormatNames[] = {"JPEG", "PNG", "GIF"};

struct GeneratedPair {
    QImage left, right;
    std::vector<QRect> truths;
    std::vector<Change> changes;
};

// Several octaves of smooth colour noise and a fine grain, like a photo's background.
QImage texture(QSize size, QRandomGenerator& random) {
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
    return QColor::fromHsv(random.bounded(360), random.bounded(120, 256), random.bounded(90, 256));
}

// An object: an ellipse or a rounded box with a gradient fill, outlined or not.
void drawObject(QPainter& painter, const QRect& rect, const QColor& colour, int kind) {
    QLinearGradient fill(rect.topLeft(), rect.bottomRight());
    fill.setColorAt(0, colour.lighter(125));
    fill.setColorAt(1, colour.darker(125));
    painter.setBrush(fill);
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
    return int(12 * std::pow(largest / 12, random.generateDouble()));
}

// Free places for differences, each kept apart from the others by gap pixels.
bool placeFree(const QRect& place, const std::vector<QRect>& taken, int gap) {
    return std::none_of(taken.begin(), taken.end(), [&](const QRect& other) {
        return other.adjusted(-gap, -gap, gap, gap).intersects(place);
    });
}

GeneratedPair generate(QSize size, quint32 seed) {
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
    QPainter left(&pair.left), right(&pair.right);
    left.setRenderHint(QPainter::Antialiasing);
    right.setRenderHint(QPainter::Antialiasing);
    const int wanted = random.bounded(3, 10);
    const int gap = std::max(24, size.width() / 100);
    for (int attempt = 0; int(pair.truths.size()) < wanted && attempt < 1000; ++attempt) {
        const int w = differenceSide(size, random);
        const int h = std::max(12, w * random.bounded(60, 170) / 100);
        const auto change = Change(random.bounded(5));
        QRect before(random.bounded(size.width() - 2 * w - 1),
                     random.bounded(size.height() - 2 * h - 1), w, h);
        QRect after = before;
        if (change == Change::Moved)
            after.translate(std::max(4, w * random.bounded(20, 60) / 100),
                            std::max(4, h * random.bounded(-40, 40) / 100));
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
            drawObject(right, before,
                       QColor::fromHsv((colour.hue() + random.bounded(100, 260)) % 360,
                                       std::max(colour.saturation(), 160), colour.value()),
                       kind);
            break;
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
        }
        pair.truths.push_back(truth);
        pair.changes.push_back(change);
    }
    return pair;
}

QByteArray qtEncoded(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A 256-colour indexed picture: its pixels' palette indices and the palette.
struct Indexed {
    int width = 0, height = 0;
    std::vector<GifByteType> indices;
    std::vector<GifColorType> palette;
};

// The picture reduced to its own 256-colour palette, as an image editor saves a GIF.
Indexed quantized(const QImage& image) {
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
    return indexed;
}

GifByteType nearestIndex(const std::vector<GifColorType>& palette, QRgb colour) {
    const auto distance = [colour](const GifColorType& c) {
        const int r = c.Red - qRed(colour), g = c.Green - qGreen(colour),
                  b = c.Blue - qBlue(colour);
        return r * r + g * g + b * b;
    };
    return GifByteType(std::min_element(palette.begin(), palette.end(),
                                        [&](const GifColorType& a, const GifColorType& b) {
                                            return distance(a) < distance(b);
                                        }) -
                       palette.begin());
}

// The edited picture in the original's palette, as an editor keeps an indexed picture: pixels
// left as they were keep their index, painted ones take the nearest palette colour.
Indexed repainted(const Indexed& original, const QImage& before, const QImage& after) {
    Indexed indexed = original;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y))
                indexed.indices[size_t(y) * after.width() + x] =
                    nearestIndex(original.palette, after.pixel(x, y));
    return indexed;
}

int appendGif(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

QByteArray gifEncoded(Indexed indexed) {
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, appendGif, &error);
    ColorMapObject* map = GifMakeMapObject(256, indexed.palette.data());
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
        return {DecodeJpeg(qtEncoded(pair.left, "JPEG", random.bounded(75, 96))),
                DecodeJpeg(qtEncoded(pair.right, "JPEG", random.bounded(75, 96)))};
    case Format::Png:
        return {DecodePng(qtEncoded(pair.left, "PNG", -1)),
                DecodePng(qtEncoded(pair.right, "PNG", -1))};
    case Format::Gif: {
        const Indexed left = quantized(pair.left);
        return {DecodeGif(gifEncoded(left)),
                DecodeGif(gifEncoded(repainted(left, pair.left, pair.right)))};
    }
    }
    return {};
}

double iou(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    if (common.isEmpty())
        return 0;
    const double shared = double(common.width()) * common.height();
    return shared / (double(a.width()) * a.height() + double(b.width()) * b.height() - shared);
}

QRect toQRect(const Rect& rect) {
    return QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1));
}

struct Tally {
    int truths = 0, found = 0, proposals = 0, right = 0;
    // The precision only where proposals were counted.
    void print(const QString& what) const {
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
    Tally byFormat[3];
    Tally byChange[5];
    std::vector<double> seconds12M;    // wall time
    std::vector<double> cpuSeconds12M; // processor time of all threads
};

double cpuSeconds() {
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) + time.tv_nsec / 1e9;
}

QString machineLoad() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed()
                                          : QStringLiteral("unknown");
}

void printTimes(const char* what, std::vector<double> seconds) {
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
    for (Tally* tally : {&results.all, &results.byFormat[int(format)]}) {
        tally->truths += int(pair.truths.size());
        tally->proposals += int(found.size());
    }
    for (size_t i = 0; i < pair.truths.size(); ++i) {
        Tally& change = results.byChange[int(pair.changes[i])];
        ++change.truths;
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

void runSize(QSize size, int pairs, quint32 firstSeed, Results& results) {
    QRandomGenerator random(firstSeed);
    for (int n = 0; n < pairs; ++n) {
        const GeneratedPair pair = generate(size, firstSeed + quint32(n));
        const auto format = Format(n % 3);
        const auto [left, right] = saved(pair, format, random);
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = cpuSeconds();
        const std::vector<Rect> proposals = DetectDifferences(left, right);
        if (qint64(size.width()) * size.height() >= 12'000'000) {
            results.cpuSeconds12M.push_back(cpuSeconds() - cpuStart);
            results.seconds12M.push_back(timer.nsecsElapsed() / 1e9);
        }
        score(pair, proposals, format, results);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 40;
    const QString loadBefore = machineLoad();
    Results results;
    const QSize sizes[] = {{1024, 768}, {1600, 1200}, {2400, 1800}};
    quint32 seed = 1;
    for (const QSize& size : sizes) {
        runSize(size, pairs, seed, results);
        seed += 1000;
    }
    runSize({4000, 3000}, std::max(3, pairs / 4), seed, results);

    results.all.print(QStringLiteral("all"));
    for (int f = 0; f < 3; ++f)
        results.byFormat[f].print(FormatNames[f]);
    for (int c = 0; c < 5; ++c)
        results.byChange[c].print(ChangeNames[c]);
    printTimes("wall time", results.seconds12M);
    printTimes("processor time", results.cpuSeconds12M);
    Out() << "load average before: " << loadBefore << ", after: " << machineLoad() << Qt::endl;
    Out() << "peak memory " << QString::number(PeakMemoryMiB(), 'f', 0) << " MiB" << Qt::endl;
    return 0;
}
