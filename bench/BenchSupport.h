#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <sys/resource.h>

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
