// Opens the game preview on the demo project as the user does (Play, then Play from a pair with
// the preview open and closed before, then Reload), then the first Play of a generated 150-pair
// project of photo-like pictures none of which was converted before, and prints how long each
// takes until the page shows its screen, broken down: the editor's own part (writing the game's
// files, making the window), then the page's timeline as the page itself recorded it (navigation,
// document, DOMContentLoaded, the bridge to the editor, the game ready, the pair shown). The bench
// waits for the preview's signals and reads the page's timeline once at the end: it does not poll
// the page. Then it opens the designer with the web engine warm and times it until its screen
// shows the game, and a picture changed there until the page has drawn it. Run as root (as in CI)
// it needs QTWEBENGINE_DISABLE_SANDBOX=1 in its environment.
#include "BenchSupport.h"
#include "RunningWait.h"
#include "designer/DesignerScreen.h"
#include "designer/InterfaceDialog.h"
#include "document/ProjectDocument.h"
#include "editor/MainWindow.h"
#include "editor/PairEditor.h"
#include "editor/ProjectCommands.h"
#include "lang/LangStrings.h"
#include "model/ProjectFile.h"
#include "model/ProjectSettings.h"
#include "preview/GameScheme.h"
#include "preview/PreviewContent.h"
#include "preview/PreviewEngine.h"
#include "preview/PreviewWindow.h"
#include "publish/PictureCache.h"
#include "settings/User.h"
#include "util/AppUtils.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace quarmel;
using namespace quarmel::bench;

namespace {

constexpr int Patience = 60000;
constexpr int PhotoPairs = 150;
// Photo-like pictures drawn anew; the other pairs reuse them with a mark of their own, so that
// every file is new to the picture cache.
constexpr int PhotosDrawn = 10;
const QSize PhotoSize(1024, 768);

double now() {
    return QDateTime::currentMSecsSinceEpoch();
}

bool waitUntil(const std::function<bool()>& done, int patience = Patience) {
    return test::WaitInEventLoop(done, patience);
}

// The page's timeline, in milliseconds since the epoch: the document's navigation and the
// preview script's marks.
const QString TimelineScript = QStringLiteral(R"((function () {
  var t = performance.timeOrigin, n = performance.getEntriesByType('navigation')[0] || {};
  var r = { navigation: t, document: t + n.responseEnd, domContentLoaded: t + n.domContentLoadedEventStart };
  performance.getEntriesByType('mark').forEach(function (m) { r[m.name] = t + m.startTime; });
  return JSON.stringify(r);
})())");

QJsonObject pageTimeline(QWebEnginePage* page) {
    QJsonObject timeline;
    bool done = false;
    page->runJavaScript(TimelineScript, [&](const QVariant& value) {
        timeline = QJsonDocument::fromJson(value.toString().toUtf8()).object();
        done = true;
    });
    waitUntil([&] { return done; });
    return timeline;
}

// Times start() until the page shows the welcome screen (row -1) or the pair of row, and
// prints the breakdown; gives the whole time in milliseconds, -1 when the page never got there.
double timeUntilShown(TfrmMain& window, const QString& name, int row,
                      const std::function<void()>& start) {
    bool ready = false, shown = false;
    double readyHeard = 0, shownHeard = 0, loadFinished = 0;
    QList<QMetaObject::Connection> connections;
    const auto watch = [&](TPreviewWindow* preview) {
        connections += QObject::connect(preview, &TPreviewWindow::pageReady, [&] {
            ready = true;
            readyHeard = now();
        });
        connections += QObject::connect(preview, &TPreviewWindow::pairShown, [&](int shownRow) {
            if (shownRow == row && !shown) {
                shown = true;
                shownHeard = now();
            }
        });
        connections += QObject::connect(preview->view()->page(), &QWebEnginePage::loadFinished,
                                        [&] { loadFinished = now(); });
    };
    if (window.preview())
        watch(window.preview());
    const double begin = now();
    start();
    const double returned = now();
    TPreviewWindow* preview = window.preview();
    if (preview && connections.isEmpty())
        watch(preview);
    const bool arrived = preview && waitUntil([&] { return row < 0 ? ready : shown; });
    const double end = now();
    for (const auto& connection : connections)
        QObject::disconnect(connection);
    Out() << name << ": ";
    if (!arrived) {
        Out() << "not shown within " << Patience << " ms" << Qt::endl;
        return -1;
    }
    Out() << end - begin << " ms" << Qt::endl;
    const QJsonObject page = pageTimeline(preview->view()->page());
    const auto line = [&](const char* what, double at) {
        if (at > 0)
            Out() << "  " << what << ": " << at - begin << " ms" << Qt::endl;
    };
    line("the editor held up (pairs copied, window made; files written on a worker)", returned);
    line("page's navigation starts", page[QStringLiteral("navigation")].toDouble());
    line("page's document received", page[QStringLiteral("document")].toDouble());
    line("DOMContentLoaded", page[QStringLiteral("domContentLoaded")].toDouble());
    line("bridge to the editor connected", page[QStringLiteral("connected")].toDouble());
    line("game ready (page's mark)", page[QStringLiteral("ready")].toDouble());
    line("game ready (editor hears)", readyHeard);
    line("pair shown (page's mark)", row < 0 ? 0 : page[QStringLiteral("shown")].toDouble());
    line("pair shown (editor hears)", shownHeard);
    line("page's load finished", loadFinished);
    return end - begin;
}

// Writes a project of PhotoPairs pairs of photo-like JPEGs into folder; gives its file.
QString writePhotoProject(const QString& folder) {
    std::vector<QImage> photos;
    for (int n = 0; n < PhotosDrawn; ++n)
        photos.push_back(DrawPhoto(PhotoSize, static_cast<quint32>(n + 1)));
    std::vector<TDifferenceInfo> pairs;
    for (int n = 1; n <= PhotoPairs; ++n) {
        QImage left = photos[static_cast<size_t>(n % PhotosDrawn)];
        QPainter(&left).fillRect(n, n, 24, 24, QColor::fromHsv(n * 7 % 360, 200, 200));
        QImage right = left;
        QPainter(&right).fillRect(300 + n, 200, 60, 40, Qt::red);
        TDifferenceInfo& pair = pairs.emplace_back();
        pair.caption = QStringLiteral("Photo %1").arg(n);
        pair.image1 = folder + QStringLiteral("/left%1.jpg").arg(n);
        pair.image2 = folder + QStringLiteral("/right%1.jpg").arg(n);
        left.save(pair.image1, "JPEG", 90);
        right.save(pair.image2, "JPEG", 90);
        pair.addDifference({300 + n, 200, 360 + n, 240});
    }
    TDifferenceInfoList list;
    for (TDifferenceInfo& pair : pairs)
        list.push_back(&pair);
    ProjectSettings settings;
    settings.ApplicationName = QStringLiteral("Photos");
    settings.VersionName = QStringLiteral("1.0");
    const QString file = folder + QStringLiteral("/photos.xml");
    WriteProjectFile(file, settings, list);
    return file;
}

// The time of a moment the page marked as window[name], in milliseconds since the epoch; 0
// when it did not.
double pageTime(QWebEnginePage* page, const QString& name) {
    double at = 0;
    bool done = false;
    page->runJavaScript(QStringLiteral("window.%1 || 0").arg(name), [&](const QVariant& value) {
        at = value.toDouble();
        done = true;
    });
    waitUntil([&] { return done; });
    return at;
}

// Opens the designer with the editor's web engine warm, as the user does after playing, until
// its screen shows the welcome screen; then chooses a game background of 1280 by 800 pixels on
// the Game tab and times it until the page has drawn the new picture.
void timeDesigner(TfrmMain& window) {
    TPreviewEngine* engine = window.findChild<TPreviewEngine*>();
    waitUntil([] { return false; }, 1000);
    const double begin = now();
    TfrmInterface dialog(window.document(), engine, &window);
    dialog.show();
    const bool opened = waitUntil([&] { return dialog.screen().ready(); });
    QWebEnginePage* page = dialog.screen().view()->page();
    Out() << "designer opens until its screen shows the game: ";
    if (!opened) {
        Out() << "not within " << Patience << " ms" << Qt::endl;
        return;
    }
    Out() << now() - begin << " ms" << Qt::endl;

    QTemporaryDir folder;
    QImage background(1280, 800, QImage::Format_RGB32);
    QPainter painter(&background);
    painter.fillRect(background.rect(), QLinearGradient(0, 0, 1280, 800));
    painter.end();
    const QString file = folder.path() + QStringLiteral("/background.png");
    background.save(file);
    dialog.findChild<QTabWidget*>(QStringLiteral("pgcInterface"))->setCurrentIndex(1);
    dialog.findChild<QTabWidget*>(QStringLiteral("pgcBitmaps"))->setCurrentIndex(1);
    auto* list = dialog.findChild<QTableWidget*>(QStringLiteral("lvGame"));
    list->selectRow(0);
    bool listening = false;
    page->runJavaScript(QStringLiteral(R"(
      document.querySelector('#game .backdrop').addEventListener('load', function () {
        requestAnimationFrame(function () { window.pictureDrawn = performance.timeOrigin + performance.now(); });
      }); true)"),
                        [&](const QVariant&) { listening = true; });
    waitUntil([&] { return listening; });
    waitUntil([] { return false; }, 500);
    auto* path = dialog.findChild<QLineEdit*>(QStringLiteral("edtImagePath2"));
    const double changed = now();
    path->setText(file);
    emit path->textEdited(file);
    const double returned = now();
    waitUntil([&] { return pageTime(page, QStringLiteral("pictureDrawn")) > 0; });
    const double drawn = pageTime(page, QStringLiteral("pictureDrawn"));
    Out() << "a game background chosen (1280x800) until the page draws it: " << drawn - changed
          << " ms" << Qt::endl
          << "  the editor held up (thumbnail, picture converted as published): "
          << returned - changed << " ms" << Qt::endl;
}

} // namespace

int main(int argc, char* argv[]) {
    const WindowBenchHome home;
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
    const ProjectSnapshot project = window.document().snapshot();
    const TDifferenceInfoPool pairs = project.pool();
    Out() << "demo: " << pairs.list().size() << " pairs" << Qt::endl;

    // The game's files written alone: converting every pair picture, then again with each
    // conversion kept from the first time.
    QTemporaryDir kept;
    const TPictureCache pictures(kept.path() + u'/');
    for (const char* time : {"first", "again"}) {
        QElapsedTimer timer;
        timer.start();
        { TPreviewContent content(pairs, project.look, project.package, pictures); }
        Out() << "write the game's files, " << time << ": " << timer.nsecsElapsed() / 1e6 << " ms"
              << Qt::endl;
    }

    // As the program does once the editor is idle after start; then the user looks at the
    // editor for a moment before pressing Play.
    QElapsedTimer prepare;
    prepare.start();
    window.preparePreview();
    Out() << "web engine started ahead (while the editor is idle): " << prepare.nsecsElapsed() / 1e6
          << " ms" << Qt::endl;
    waitUntil([] { return false; }, 2000);

    const auto trigger = [&](const char* action) {
        return [&window, action] { window.action(QString::fromLatin1(action))->trigger(); };
    };
    timeUntilShown(window, QStringLiteral("Play, first open"), -1, trigger("actPlay"));
    window.pairEditor().selectPair(1);
    timeUntilShown(window, QStringLiteral("Play from the second pair, preview open"), 1,
                   trigger("actPlayFromPair"));
    window.preview()->close();
    QApplication::processEvents();
    timeUntilShown(window, QStringLiteral("Play from the second pair, preview closed before"), 1,
                   trigger("actPlayFromPair"));
    timeUntilShown(window, QStringLiteral("Reload"), 1, [&] {
        window.preview()->findChild<QPushButton*>(QStringLiteral("btnReload"))->click();
    });

    // A large project of photos, its pictures converted for the first time: the first pair
    // shows once its own pictures are, the others follow on a worker.
    window.preview()->close();
    QApplication::processEvents();
    QTemporaryDir photoFolder;
    const QString photoProject = writePhotoProject(photoFolder.path());
    window.projectCommands().openRecent(photoProject);
    Out() << "photo project: " << window.pairEditor().pairCount() << " pairs of "
          << PhotoSize.width() << "x" << PhotoSize.height() << " JPEGs, pictures "
          << (window.document().look().compactPictures ? "compact" : "lossless") << Qt::endl;
    window.pairEditor().selectPair(0);
    QElapsedTimer whole;
    whole.start();
    timeUntilShown(window, QStringLiteral("Play, photo project, first time"), 0,
                   trigger("actPlayFromPair"));
    waitUntil([&] { return !window.preview()->writingRest(); }, 10 * Patience);
    Out() << "  every picture of the photo project written: " << whole.nsecsElapsed() / 1e6 << " ms"
          << Qt::endl;
    timeDesigner(window);
    Out() << "peak memory " << PeakMemoryMiB() << " MiB" << Qt::endl;
    return 0;
}
