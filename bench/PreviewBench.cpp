// Opens the game preview on the demo project as the user does (Play, then Play from a pair,
// then Reload) and prints how long each takes until the page shows its screen, split into
// writing the game's files and the page coming up. Run as root (as in CI) it needs
// QTWEBENGINE_DISABLE_SANDBOX=1 in its environment.
#include "BenchSupport.h"
#include "editor/MainWindow.h"
#include "editor/PairEditor.h"
#include "lang/LangStrings.h"
#include "preview/GameScheme.h"
#include "preview/PreviewContent.h"
#include "preview/PreviewWindow.h"
#include "settings/User.h"
#include "util/AppUtils.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

using namespace quarmel;
using namespace quarmel::bench;

namespace {

bool pageReady(TPreviewWindow& preview, int row) {
    if (row >= 0)
        return preview.shownRow() == row;
    bool ready = false, done = false;
    preview.view()->page()->runJavaScript(
        QStringLiteral("document.body && document.body.getAttribute('data-ready') === 'true'"),
        [&](const QVariant& value) {
            ready = value.toBool();
            done = true;
        });
    return QTest::qWaitFor([&] { return done; }, 10000) && ready;
}

// Milliseconds from start() until the page shows the welcome screen (row -1) or the pair.
double timeUntilShown(TfrmMain& window, int row, const std::function<void()>& start) {
    QElapsedTimer timer;
    timer.start();
    start();
    TPreviewWindow* preview = window.preview();
    if (!preview || !QTest::qWaitFor([&] { return pageReady(*preview, row); }, 30000))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    RegisterGameScheme();
    QApplication app(argc, argv);
    // The program's files (the demo, the template, the texts) lie in the build's program folder.
    SetProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
    LoadLanguageStrings(LangStrings(), LastLangEntry, QStringLiteral("Language/English.lng"),
                        QStringLiteral("Strings"));
    UserSettings().LoadConfigs();

    TfrmMain window;
    window.show();
    emit window.findChild<QLabel*>(QStringLiteral("lnkOpenDemo"))
        ->linkActivated(QStringLiteral("#"));
    const TDifferenceInfoPool pairs = window.pairEditor().collectPairs();
    Out() << "demo: " << pairs.list().size() << " pairs" << Qt::endl;

    QElapsedTimer timer;
    timer.start();
    { TPreviewContent content(pairs, UserSettings()); }
    Out() << "write the game's files: " << timer.nsecsElapsed() / 1e6 << " ms" << Qt::endl;

    Out() << "Play, first open (web engine starting): "
          << timeUntilShown(window, -1,
                            [&] { window.action(QStringLiteral("actPlay"))->trigger(); })
          << " ms" << Qt::endl;
    window.pairEditor().pairList()->setCurrentRow(1);
    Out() << "Play from the second pair, preview open: "
          << timeUntilShown(window, 1,
                            [&] { window.action(QStringLiteral("actPlayFromPair"))->trigger(); })
          << " ms" << Qt::endl;
    window.preview()->close();
    QApplication::processEvents();
    Out() << "Play from the second pair, preview closed before: "
          << timeUntilShown(window, 1,
                            [&] { window.action(QStringLiteral("actPlayFromPair"))->trigger(); })
          << " ms" << Qt::endl;
    Out()
        << "Reload: "
        << timeUntilShown(
               window, 1,
               [&] {
                   window.preview()->findChild<QPushButton*>(QStringLiteral("btnReload"))->click();
               })
        << " ms; peak memory " << PeakMemoryMiB() << " MiB" << Qt::endl;
    return 0;
}
