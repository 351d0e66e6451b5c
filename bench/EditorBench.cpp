// Opens a generated 1,000-pair project in the editor's main window, then a 6000x4000 JPEG in
// a picture view, and prints the time of each and the peak memory.
#include "BenchSupport.h"
#include "editor/MainWindow.h"
#include "editor/PairEditor.h"
#include "editor/PictureView.h"
#include "editor/ProjectCommands.h"
#include "model/ProjectFile.h"
#include "settings/User.h"
#include "util/AppUtils.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace quarmel;
using namespace quarmel::bench;

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    const QString work = home.path() + u'/';

    const QString left = work + "left.jpg";
    const QString right = work + "right.jpg";
    DrawScene({1024, 768}, 1).save(left, "JPEG", 90);
    DrawScene({1024, 768}, 2).save(right, "JPEG", 90);
    std::vector<TDifferenceInfo> pairs(1000);
    TDifferenceInfoList list;
    for (int n = 0; n < 1000; ++n) {
        pairs[n].caption = QStringLiteral("Pair %1").arg(n + 1);
        pairs[n].image1 = left;
        pairs[n].image2 = right;
        for (int d = 0; d < 6; ++d)
            pairs[n].addDifference({d * 100, d * 80, d * 100 + 60, d * 80 + 50});
        list.push_back(&pairs[n]);
    }
    ProjectSettings settings = ProjectSettings::From(UserSettings());
    WriteProjectFile(work + "big.xml", settings, list);
    const double before = PeakMemoryMiB();

    TfrmMain window;
    window.show();
    QElapsedTimer timer;
    timer.start();
    window.projectCommands().readProject(work + "big.xml");
    QApplication::processEvents();
    const double open = timer.nsecsElapsed() / 1e6;
    Out() << "open a 1,000-pair project: " << open << " ms, " << window.pairEditor().pairCount()
          << " pairs; peak memory " << PeakMemoryMiB() << " MiB (" << before
          << " MiB before the window)" << Qt::endl;

    const QString huge = work + "huge.jpg";
    DrawScene({6000, 4000}, 3).save(huge, "JPEG", 90);
    TPictureView view;
    view.resize(800, 600);
    view.show();
    timer.restart();
    view.loadPicture(huge);
    QApplication::processEvents();
    Out() << "show a 6000x4000 JPEG: " << timer.nsecsElapsed() / 1e6 << " ms; peak memory "
          << PeakMemoryMiB() << " MiB" << Qt::endl;
    return 0;
}
