#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <sys/resource.h>
#include <vector>

namespace quarmel::bench {

// A drawn scene of size, different for every seed: a sky gradient, ground and shapes, so that
// it compresses like a real picture rather than like noise.
inline QImage DrawScene(QSize size, quint32 seed) {
    QRandomGenerator random(seed);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor::fromHsv(random.bounded(180, 230), 120, 250));
    sky.setColorAt(1, QColor::fromHsv(random.bounded(80, 140), 140, 180));
    painter.fillRect(image.rect(), sky);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(
            QColor::fromHsv(random.bounded(360), random.bounded(80, 255), random.bounded(80, 255)));
        painter.setPen(Qt::NoPen);
        const QRect shape(random.bounded(size.width()), random.bounded(size.height()),
                          random.bounded(20, 200), random.bounded(20, 200));
        if (i % 2)
            painter.drawEllipse(shape);
        else
            painter.drawRoundedRect(shape, 8, 8);
    }
    return image;
}

// One channel of a plasma fractal (midpoint displacement on a square grid): detail at every
// scale down to single pixels, as in a photo of foliage or gravel.
inline std::vector<float> PlasmaChannel(int side, QRandomGenerator& random) {
    const int n = side + 1;
    std::vector<float> grid(static_cast<size_t>(n) * n);
    const auto at = [&](int x, int y) -> float& { return grid[static_cast<size_t>(y) * n + x]; };
    const auto noise = [&](float scale) {
        return static_cast<float>((random.generateDouble() - 0.5) * scale);
    };
    at(0, 0) = at(side, 0) = at(0, side) = at(side, side) = 128;
    float scale = 255;
    for (int step = side; step > 1; step /= 2, scale *= 0.75f) {
        const int half = step / 2;
        for (int y = half; y < n; y += step)
            for (int x = half; x < n; x += step)
                at(x, y) = (at(x - half, y - half) + at(x + half, y - half) +
                            at(x - half, y + half) + at(x + half, y + half)) /
                               4 +
                           noise(scale);
        for (int y = 0; y < n; y += half)
            for (int x = (y / half) % 2 ? 0 : half; x < n; x += step) {
                float sum = 0;
                int count = 0;
                for (auto [dx, dy] : {std::pair{-half, 0}, {half, 0}, {0, -half}, {0, half}})
                    if (x + dx >= 0 && x + dx < n && y + dy >= 0 && y + dy < n) {
                        sum += at(x + dx, y + dy);
                        ++count;
                    }
                at(x, y) = sum / count + noise(scale);
            }
    }
    return grid;
}

// A noisy photo-like picture of size, different for every seed: a plasma fractal in each
// colour channel.
inline QImage DrawPhoto(QSize size, quint32 seed) {
    QRandomGenerator random(seed);
    const int side = 1024;
    const std::vector<float> channels[] = {PlasmaChannel(side, random), PlasmaChannel(side, random),
                                           PlasmaChannel(side, random)};
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            int rgb[3];
            for (int c = 0; c < 3; ++c)
                rgb[c] = std::clamp(
                    static_cast<int>(channels[c][static_cast<size_t>(y) * (side + 1) + x]), 0, 255);
            line[x] = qRgb(rgb[0], rgb[1], rgb[2]);
        }
    }
    return image;
}

// Peak resident memory of this process so far, in MiB.
inline double PeakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// What a benchmark of the editor's windows runs in, set up before its application: the offscreen
// platform unless another is asked for, and a home folder of its own, so that the user's
// settings, recent projects and recovery copies are neither read nor touched.
class WindowBenchHome {
public:
    WindowBenchHome() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("HOME", fHome.path().toUtf8());
    }
    // The home folder, ending with a slash.
    QString path() const { return fHome.path() + u'/'; }

private:
    QTemporaryDir fHome;
};

inline QTextStream& Out() {
    static QTextStream out(stdout);
    return out;
}

} // namespace quarmel::bench
