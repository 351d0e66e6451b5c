// Opens generated 1,000- and 10,000-pair projects in the editor's main window, adds a mark to a
// pair of the larger one and undoes it, then opens a photo-like
// 6000x4000 JPEG in a picture view, and prints the time of each (for the JPEG: until it shows,
// and until the whole picture is in), the peak memory and the times of the frames of a pan and
// of zooms in and out.
#include "BenchSupport.h"
#include "editor/MainWindow.h"
#include "editor/PairEditor.h"
#include "editor/PictureView.h"
#include "editor/ProjectCommands.h"
#include "model/ProjectFile.h"
#include "settings/User.h"
#include "util/AppUtils.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

using namespace quarmel;
using namespace quarmel::bench;

namespace {

// A photo-like picture: smooth plasma colours with fine grain, which JPEG compresses like a
// photograph rather than like flat drawn colour.
QImage Plasma(QSize size, quint32 seed) {
    QRandomGenerator random(seed);
    double phase[6];
    for (double& p : phase)
        p = random.generateDouble() * 6.283;
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double u = x / 700.0, v = y / 500.0;
            const double a = std::sin(u + phase[0]) + std::sin(v * 1.3 + phase[1]) +
                             std::sin((u + v) * 0.7 + phase[2]);
            const double b = std::sin(u * 2.1 + phase[3]) * std::cos(v * 1.7 + phase[4]);
            const double c = std::sin(std::hypot(u - 4, v - 4) * 2 + phase[5]);
            const int grain = static_cast<int>(random.bounded(24)) - 12;
            const auto channel = [grain](double value) {
                return std::clamp(static_cast<int>(128 + 40 * value) + grain, 0, 255);
            };
            line[x] = qRgb(channel(a), channel(b * 2), channel(c + a / 2));
        }
    }
    return image;
}

// Times each of frames steps, every step drawn at once; prints the mean and the slowest.
void TimeFrames(const char* what, TPictureView& view, int frames,
                const std::function<void(int)>& step) {
    std::vector<double> times;
    QElapsedTimer timer;
    for (int frame = 0; frame < frames; ++frame) {
        timer.restart();
        step(frame);
        view.viewport()->repaint();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / frames;
    Out() << what << ": " << frames << " frames, mean " << mean << " ms, slowest "
          << *std::max_element(times.begin(), times.end()) << " ms" << Qt::endl;
}

// Writes a project of count pairs of the two pictures, six marks each, and opens it in a main
// window; on the 10,000-pair one, a mark is added to a pair in the middle and undone.
void OpenProject(const QString& work, int count, const QString& left, const QString& right) {
    std::vector<TDifferenceInfo> pairs(static_cast<std::size_t>(count));
    TDifferenceInfoList list;
    for (int n = 0; n < count; ++n) {
        TDifferenceInfo& pair = pairs[static_cast<std::size_t>(n)];
        pair.caption = QStringLiteral("Pair %1").arg(n + 1);
        pair.image1 = left;
        pair.image2 = right;
        for (int d = 0; d < 6; ++d)
            pair.addDifference({d * 100, d * 80, d * 100 + 60, d * 80 + 50});
        list.push_back(&pair);
    }
    const QString file = work + QStringLiteral("pairs%1.xml").arg(count);
    WriteProjectFile(file, {}, list);
    const double before = PeakMemoryMiB();

    TfrmMain window;
    window.show();
    QElapsedTimer timer;
    timer.start();
    window.projectCommands().readProject(file);
    QApplication::processEvents();
    const double open = timer.nsecsElapsed() / 1e6;
    Out() << "open a " << QLocale(QLocale::English).toString(count) << "-pair project: " << open
          << " ms, " << window.pairEditor().pairCount() << " pairs; peak memory " << PeakMemoryMiB()
          << " MiB (" << before << " MiB before the window)" << Qt::endl;
    if (count < 10000)
        return;

    TPairEditor& editor = window.pairEditor();
    editor.selectPair(count / 2);
    QApplication::processEvents();
    // As the user draws a box on the left picture: the editor records it, the document changes,
    // the list and both views follow.
    timer.restart();
    emit editor.leftView()->markDrawn({700, 500, 760, 560}, false);
    QApplication::processEvents();
    const double add = timer.nsecsElapsed() / 1e6;
    timer.restart();
    editor.action(QStringLiteral("actUndo"))->trigger();
    QApplication::processEvents();
    const double undo = timer.nsecsElapsed() / 1e6;
    Out() << "on it, add a mark: " << add << " ms, undo it: " << undo << " ms ("
          << editor.selectedPair()->differenceCount() << " marks again)" << Qt::endl;
}

} // namespace

int main(int argc, char* argv[]) {
    const WindowBenchHome home;
    QApplication app(argc, argv);
    const QString work = home.path();

    const QString left = work + "left.jpg";
    const QString right = work + "right.jpg";
    DrawScene({1024, 768}, 1).save(left, "JPEG", 90);
    DrawScene({1024, 768}, 2).save(right, "JPEG", 90);
    for (const int count : {1000, 10000})
        OpenProject(work, count, left, right);

    const QString huge = work + "huge.jpg";
    Plasma({6000, 4000}, 3).save(huge, "JPEG", 90);
    TPictureView view;
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
    // As a pair opens: the picture is larger than the view, so it shows whole, first from a
    // reduced copy while the worker decodes all of it.
    bool wholeIn = false;
    QObject::connect(&view, &TPictureView::wholePictureShown, [&wholeIn] { wholeIn = true; });
    QElapsedTimer timer;
    timer.start();
    view.loadPicture(huge);
    view.zoomToFit();
    view.viewport()->repaint();
    Out() << "show a 6000x4000 photo-like JPEG (" << QFileInfo(huge).size() / 1024
          << " KiB) at Fit: " << timer.nsecsElapsed() / 1e6 << " ms" << Qt::endl;
    while (!wholeIn)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Out() << "the whole picture in: " << timer.nsecsElapsed() / 1e6
          << " ms from the start; peak memory " << PeakMemoryMiB() << " MiB" << Qt::endl;

    const QPoint middle = view.viewport()->rect().center();
    TimeFrames("zoom in by steps from Fit to 400% at the cursor", view, 10,
               [&](int) { view.zoomIn(middle); });
    TimeFrames("zoom out by steps back to 5%", view, 13, [&](int) { view.zoomOut(middle); });
    for (const double zoom : {1.0, 0.25}) {
        view.setZoom(zoom);
        view.setScrollPosition({0, 0});
        const QString what = QStringLiteral("pan at %1%, 16 pixels a frame").arg(zoom * 100);
        TimeFrames(what.toUtf8().constData(), view, 60, [&](int frame) {
            view.setScrollPosition({frame * 16, frame * 8});
        });
    }
    QElapsedTimer rest;
    rest.start();
    while (rest.elapsed() < 400)
        QApplication::processEvents();
    timer.restart();
    view.viewport()->repaint();
    Out() << "smooth drawing once the view rests, at 25%: " << timer.nsecsElapsed() / 1e6 << " ms"
          << Qt::endl;
    return 0;
}
