#include "EditorFixture.h"
#include "PageScript.h"
#include "RunningWait.h"
#include "editor/Application.h"
#include "lang/LangStrings.h"
#include "preview/GameScheme.h"
#include "preview/HostBridge.h"
#include "preview/PreviewWindow.h"
#include "publish/GameAssets.h"
#include "util/AppUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace quarmel;
using quarmel::test::evaluate;
using quarmel::test::pageSays;

namespace {

// The web engine starts its own processes: generous, as the machine may be busy.
constexpr int Patience = 60000;

bool waitFor(const std::function<bool()>& done, int timeout = Patience) {
    return test::WaitInEventLoop(done, timeout);
}

QRect gameRect(const Rect& r) {
    return QRect(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::abs(r.Right - r.Left),
                 std::abs(r.Bottom - r.Top));
}

QList<QRect> gameRects(const TDifferenceInfo& pair) {
    QList<QRect> rects;
    for (const Rect& r : pair.differences())
        rects.append(gameRect(r));
    return rects;
}

// Records the links the page opens, whatever their scheme, instead of opening them.
class TLinkCatcher : public QObject {
    Q_OBJECT
public:
    explicit TLinkCatcher(const QStringList& schemes)
        : fSchemes(schemes) {
        for (const QString& scheme : fSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~TLinkCatcher() override {
        for (const QString& scheme : fSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }

private:
    QStringList fSchemes;
};

} // namespace

QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
QT_END_NAMESPACE

// The editor with the demo project open, as a user plays it from there.
class Preview : public quarmel::test::EditorTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EditorTest::SetUp());
        emit fWindow.findChild<QLabel*>("lnkOpenDemo")->linkActivated("#");
        ASSERT_EQ(editor().pairCount(), 3);
    }

    // Plays from a pair as the user does, from the pair list's menu, and waits until the game
    // shows it; gives the differences the game reported.
    QList<QRect> playFrom(int row) {
        editor().selectPair(row);
        fWindow.action("actPlayFromPair")->trigger();
        return waitForPair(row);
    }
    QList<QRect> waitForPair(int row) {
        TPreviewWindow* preview = fWindow.preview();
        if (!preview)
            return {};
        QSignalSpy shown(preview, &TPreviewWindow::pairShown);
        QList<QRect> differences;
        const bool shownInTime = waitFor(
            [&] {
                for (const QList<QVariant>& signal : shown) {
                    if (signal[0].toInt() == row)
                        differences = signal[1].value<QList<QRect>>();
                }
                return preview->shownRow() == row && !differences.isEmpty();
            },
            Patience);
        return shownInTime ? differences : QList<QRect>();
    }
};

TEST_F(Preview, PlaysFromTheChosenPairWithItsDifferences) {
    EXPECT_TRUE(editor().pairList()->actions().contains(fWindow.action("actPlayFromPair")));
    const QList<QRect> shown = playFrom(1);
    EXPECT_EQ(shown, gameRects(*editor().selectedPair()));
    TPreviewWindow* preview = fWindow.preview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->findChild<QLabel*>("lblPair")->text(), "Pair 2 of 3: Garden, 7 differences");
    // The editor stays usable beside it.
    EXPECT_FALSE(preview->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The debug aid outlines every difference on both pictures, and only while it is on.
    const QString outlines = "document.querySelectorAll('.preview-outline').length";
    auto* toggle = preview->findChild<QCheckBox*>("chkOutlines");
    toggle->click();
    EXPECT_TRUE(pageSays(preview->view(), outlines, 14));
    toggle->click();
    EXPECT_TRUE(pageSays(preview->view(), outlines, 0));

    // Play from the start is the welcome screen, showing no pair, the welcome music playing.
    fWindow.action("actPlay")->trigger();
    EXPECT_TRUE(waitFor([&] { return preview->host().music() == "bg.ogg"; }, Patience))
        << preview->host().music().toStdString();
    EXPECT_EQ(preview->shownRow(), -1);
    EXPECT_EQ(fWindow.preview(), preview);

    // With QUARMEL_PREVIEW_SHOT=FILE set, the guide's picture of the preview is written there:
    // the second pair on a phone held sideways, its differences outlined.
    if (const QString shot = qEnvironmentVariable("QUARMEL_PREVIEW_SHOT"); !shot.isEmpty()) {
        toggle->click();
        EXPECT_EQ(playFrom(1).size(), 7);
        EXPECT_TRUE(pageSays(preview->view(), outlines, 14));
        preview->setShape(1);
        preview->resize(760, 420);
        waitFor([] { return false; }, 2000);
        EXPECT_TRUE(preview->grab().save(shot));
    }
}

// Each shape lays the page out at its size when there is room, scaled down to fit when not.
TEST_F(Preview, ShowsTheChosenScreenShape) {
    playFrom(0);
    TPreviewWindow* preview = fWindow.preview();
    ASSERT_TRUE(preview);
    auto* shapes = preview->findChild<QComboBox*>("cbShape");
    ASSERT_EQ(shapes->count(), TPreviewWindow::shapes().size());
    const QString pageSize = "innerWidth + 'x' + innerHeight";
    const QString arrangement = "document.getElementById('pictures').classList.contains('row')";
    auto* stage = preview->findChild<QWidget*>("pnlStage");
    for (const QSize room : {QSize(1500, 1000), QSize(640, 450)}) {
        preview->resize(room);
        ASSERT_TRUE(waitFor([&] { return preview->size() == room; }, Patience))
            << preview->width() << 'x' << preview->height();
        QApplication::processEvents();
        for (int shape = 0; shape < shapes->count(); ++shape) {
            SCOPED_TRACE(QStringLiteral("shape %1 in %2x%3")
                             .arg(shape)
                             .arg(room.width())
                             .arg(room.height())
                             .toStdString());
            shapes->setCurrentIndex(shape);
            const QSize size = TPreviewWindow::shapes()[shape];
            const bool fits = stage->width() >= size.width() && stage->height() >= size.height();
            EXPECT_EQ(preview->scale() == 1.0, fits);
            EXPECT_LE(preview->view()->width(), stage->width());
            EXPECT_LE(preview->view()->height(), stage->height());
            EXPECT_NEAR(preview->view()->width() / preview->scale(), size.width(), 2);
            EXPECT_NEAR(preview->view()->height() / preview->scale(), size.height(), 2);
            if (fits) {
                EXPECT_TRUE(pageSays(preview->view(), pageSize,
                                     QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
            }
            // Side by side when wide, one above the other when tall.
            EXPECT_TRUE(pageSays(preview->view(), arrangement, size.width() > size.height()));
        }
    }
    // The game plays again in the shape chosen.
    preview->reload();
    EXPECT_TRUE(pageSays(preview->view(), "document.body.getAttribute('data-ready')", "true"));
}

// Reload plays the project as it is in the editor, unsaved changes included; a game that
// cannot be written is reported and the one shown stays.
TEST_F(Preview, ReloadPicksUpTheEditorsChanges) {
    ASSERT_EQ(playFrom(0).size(), 6);
    TPreviewWindow* preview = fWindow.preview();
    ASSERT_TRUE(preview);

    editor().addLeftDifferenceButton()->click();
    TPictureView* view = editor().leftView();
    const auto mouse = [view](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        const QPointF point = view->viewportTransform().map(QPointF(at));
        QMouseEvent event(type, point, view->viewport()->mapToGlobal(point), Qt::LeftButton,
                          buttons, {});
        QApplication::sendEvent(view->viewport(), &event);
    };
    mouse(QEvent::MouseButtonPress, {500, 300}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {540, 330}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {580, 350}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {580, 350}, Qt::NoButton);
    ASSERT_EQ(editor().selectedPair()->differenceCount(), 7);

    preview->findChild<QPushButton*>("btnReload")->click();
    const QList<QRect> differences = waitForPair(0);
    ASSERT_EQ(differences.size(), 7);
    EXPECT_EQ(differences.last(), QRect(500, 300, 80, 50));

    // The pair's left picture goes from the disk: Reload says why it cannot play, the game
    // shown stays.
    const QString copy = path("room.jpg");
    ASSERT_TRUE(QFile::copy(editor().selectedPair()->image1, copy));
    fPrompter->files = {copy};
    fWindow.action("actSetLeftImage")->trigger();
    ASSERT_EQ(editor().selectedPair()->image1, copy);
    QFile::remove(copy);
    preview->reload();
    ASSERT_TRUE(waitFor([&] { return !fPrompter->messages.empty(); }));
    ASSERT_EQ(fPrompter->messages.size(), 1u);
    EXPECT_TRUE(fPrompter->messages[0].text.contains(copy))
        << fPrompter->messages[0].text.toStdString();
    EXPECT_EQ(preview->shownRow(), 0);
    EXPECT_TRUE(
        pageSays(preview->view(), "document.querySelectorAll('#pictures img').length > 0", true));
}

// A pair picture changed on the disk is converted again: Reload shows the new one.
TEST_F(Preview, ReloadShowsAPictureChangedOnTheDisk) {
    ASSERT_EQ(playFrom(0).size(), 6);
    TPreviewWindow* preview = fWindow.preview();
    ASSERT_TRUE(preview);
    const QString shownWidth = "document.querySelector('#picture1 .view > img').naturalWidth";
    const QString left = path("left.png");
    QImage picture(editor().selectedPair()->image1);
    ASSERT_TRUE(picture.save(left));
    fPrompter->files = {left};
    fWindow.action("actSetLeftImage")->trigger();
    ASSERT_EQ(editor().selectedPair()->image1, left);
    preview->reload();
    ASSERT_EQ(waitForPair(0).size(), 6);
    EXPECT_TRUE(pageSays(preview->view(), shownWidth, picture.width()));

    // The same file, drawn anew at another size.
    ASSERT_TRUE(picture.scaled(picture.size() / 2).save(left));
    preview->reload();
    ASSERT_EQ(waitForPair(0).size(), 6);
    EXPECT_TRUE(pageSays(preview->view(), shownWidth, picture.width() / 2));
}

// The game's files are written beside the editor; of the plays asked for meanwhile, the last
// one is played and the ones before it never show.
TEST_F(Preview, PlaysTheLastPlayAskedForWhileWriting) {
    ASSERT_EQ(playFrom(0).size(), 6);
    TPreviewWindow* preview = fWindow.preview();
    ASSERT_TRUE(preview);
    QSignalSpy shown(preview, &TPreviewWindow::pairShown);
    editor().selectPair(2);
    const QList<QRect> third = gameRects(*editor().selectedPair());
    preview->play(0);
    preview->play(1);
    preview->play(2);
    EXPECT_EQ(waitForPair(2), third);
    for (const QList<QVariant>& signal : shown)
        EXPECT_NE(signal[0].toInt(), 0);
    EXPECT_FALSE(preview->writing());
}

// The game keeps its progress from one play to the next in a window; a new window starts
// without it.
TEST_F(Preview, ANewWindowStartsWithoutEarlierProgress) {
    playFrom(0);
    QPointer<TPreviewWindow> preview = fWindow.preview();
    ASSERT_TRUE(preview);
    const QString stored = "localStorage.getItem('left by the last play')";
    evaluate(preview->view(), "localStorage.setItem('left by the last play', 'yes')");
    ASSERT_EQ(playFrom(1).size(), 7);
    EXPECT_TRUE(pageSays(preview->view(), stored, "yes"));

    preview->close();
    ASSERT_TRUE(waitFor([&] { return preview.isNull(); }));
    ASSERT_EQ(playFrom(1).size(), 7);
    EXPECT_EQ(evaluate(fWindow.preview()->view(), stored + " === null"), true);
}

// A preview made small while a pair shows plays again, from the start and from a pair, the page
// scaled down.
TEST_F(Preview, PlaysAgainWhenMadeSmall) {
    ASSERT_EQ(playFrom(1).size(), 7);
    TPreviewWindow* preview = fWindow.preview();
    ASSERT_TRUE(preview);
    preview->resize(760, 420);
    ASSERT_TRUE(waitFor([&] { return preview->size() == QSize(760, 420); }, Patience));
    QSignalSpy ready(preview, &TPreviewWindow::pageReady);
    fWindow.action("actPlay")->trigger();
    EXPECT_TRUE(ready.wait(Patience));
    EXPECT_EQ(preview->shownRow(), -1);
    EXPECT_EQ(playFrom(1).size(), 7);
    EXPECT_LT(preview->scale(), 1.0);
}

// The page's host calls reach the preview: a link opens only when it is a web address, and
// leaving the game closes the preview.
TEST_F(Preview, AnswersThePagesHostCalls) {
    playFrom(2);
    QPointer<TPreviewWindow> preview = fWindow.preview();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(waitFor([&] { return preview->host().music() == "back2new.ogg"; }, Patience));
    TLinkCatcher links({"http", "https", "file", "javascript", "intent"});
    const QStringList tried = {"https://example.com/ad?id=1",
                               "file:///etc/passwd",
                               "javascript:alert(1)",
                               "intent://x#Intent;end",
                               "http://",
                               "not a link"};
    for (const QString& link : tried)
        evaluate(preview->view(), QStringLiteral("QuarmelHost.openUrl('%1')").arg(link));
    evaluate(preview->view(), "QuarmelHost.exit()");
    EXPECT_TRUE(waitFor([&] { return preview.isNull(); }, Patience));
    EXPECT_EQ(links.opened, QList<QUrl>{QUrl("https://example.com/ad?id=1")});
    EXPECT_EQ(fWindow.preview(), nullptr);
}

// While the next play's page loads, the page of the play before may still report: only the
// reports of the last play count.
TEST(HostBridge, HearsOnlyTheLastPlaysPage) {
    THostBridge bridge([](const QString&) { return QString(); });
    QSignalSpy ready(&bridge, &THostBridge::pageReady);
    QSignalSpy shown(&bridge, &THostBridge::shown);
    bridge.setPlay(2);
    const QVariantList difference = {QVariantList{1, 2, 3, 4}};
    for (const int play : {1, 3}) {
        bridge.ready(play);
        bridge.pairShown(play, 0, difference);
    }
    EXPECT_TRUE(ready.isEmpty());
    EXPECT_TRUE(shown.isEmpty());
    bridge.ready(2);
    bridge.pairShown(2, 0, difference);
    EXPECT_EQ(ready.size(), 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0][1].value<QList<QRect>>(), QList<QRect>{QRect(1, 2, 3, 4)});
}

// The game's files come from the play's content first, then the template, and nothing outside
// assets/ and res/ is served; another play sees only its own folders.
TEST(GameScheme, ServesOnlyTheGamesFiles) {
    QTemporaryDir content;
    const QString folder = content.path() + '/';
    QDir().mkpath(folder + "assets");
    QFile images(folder + "assets/images.xml");
    ASSERT_TRUE(images.open(QIODevice::WriteOnly));
    images.close();
    const QString game = TemplateFolder();
    TGameSchemeHandler handler;
    handler.setFolders(1, {folder, game});
    handler.setFolders(2, {game});
    const std::pair<const char*, QString> cases[] = {
        {"assets/images.xml", folder + "assets/images.xml"},
        {"assets/index.html", game + "assets/index.html"},
        {"res/drawable-mdpi/circle.png", game + "res/drawable-mdpi/circle.png"},
        {"assets/missing.png", ""},
        {"AndroidManifest.xml", ""},
        {"assets/../AndroidManifest.xml", ""},
        {"res/drawable-mdpi/../../classes_reg.dex", ""},
        {"assets//index.html", ""},
        {"/etc/passwd", ""},
        {"assets", ""},
    };
    for (const auto& [path, file] : cases)
        EXPECT_EQ(handler.fileFor(path, 1), file) << path;
    EXPECT_EQ(handler.fileFor("assets/images.xml", 2), QString());
    EXPECT_EQ(handler.fileFor("assets/index.html", 2), game + "assets/index.html");
    handler.forget(1);
    EXPECT_EQ(handler.fileFor("assets/index.html", 1), QString());
}

#include "PreviewTest.moc"

// The first play shows a loading sign until the page's first screen; the pictures of the pairs
// after the first are written while the game plays, and each reaches the page, however early
// the page asks for it.
TEST_F(Preview, TheFirstPlayShowsALoadingSignAndEveryPictureArrives) {
    fWindow.action("actPlay")->trigger();
    TPreviewWindow* preview = fWindow.preview();
    ASSERT_TRUE(preview);
    auto* loading = preview->findChild<QLabel*>("lblLoading");
    EXPECT_TRUE(loading->isVisible());
    EXPECT_EQ(loading->text(), LangText(Text::PreviewLoading));
    QSignalSpy ready(preview, &TPreviewWindow::pageReady);
    ASSERT_TRUE(ready.wait(Patience));
    EXPECT_FALSE(loading->isVisible());

    // Every pair picture images.xml names, asked for at once.
    const QString statuses = R"((function () {
      if (!window.fetched) {
        window.fetched = 'waiting';
        var request = new XMLHttpRequest();
        request.open('GET', 'images.xml');
        request.onload = function () {
          var names = [];
          Array.prototype.forEach.call(request.responseXML.getElementsByTagName('pairs'), function (p) {
            names.push(p.getAttribute('member1'), p.getAttribute('member2'));
          });
          Promise.all(names.map(function (name) {
            return new Promise(function (done) {
              var img = new Image();
              img.onload = function () { done(img.naturalWidth > 0 ? 'shown' : 'empty'); };
              img.onerror = function () { done('failed'); };
              img.src = encodeURIComponent(name);
            });
          })).then(function (s) { window.fetched = s.join(' '); });
        };
        request.send();
      }
      return window.fetched;
    })())";
    EXPECT_TRUE(pageSays(preview->view(), statuses, "shown shown shown shown shown shown"))
        << evaluate(preview->view(), "String(window.fetched)").toString().toStdString();
    EXPECT_TRUE(waitFor([&] { return !preview->writingRest(); }));
}

// The window opens beside the pair list, keeps its title on the screen, takes the size of a
// shape the user chooses as far as the screen has room, and comes back with its place, size and
// shape the next time.
TEST_F(Preview, TheWindowKeepsItsPlaceSizeAndShape) {
    QSettings(EditorPreferencesFile(), QSettings::IniFormat).remove("Preview");
    playFrom(0);
    QPointer<TPreviewWindow> preview = fWindow.preview();
    ASSERT_TRUE(preview);
    const QRect room = preview->screen()->availableGeometry();
    const QWidget* list = editor().pairList();
    EXPECT_GE(preview->frameGeometry().left(), list->mapToGlobal(QPoint(list->width(), 0)).x());
    EXPECT_TRUE(room.contains(preview->frameGeometry()))
        << testing::PrintToString(preview->frameGeometry());

    auto* shapes = preview->findChild<QComboBox*>("cbShape");
    for (int shape : {2, 1}) {
        SCOPED_TRACE(shape);
        shapes->setCurrentIndex(shape);
        emit shapes->activated(shape);
        const QSize size = TPreviewWindow::shapes()[shape];
        const QWidget* stage = preview->findChild<QWidget*>("pnlStage");
        EXPECT_TRUE(room.contains(preview->frameGeometry()))
            << testing::PrintToString(preview->frameGeometry());
        // The stage has the shape's proportions: the page fills it.
        const double shapeRatio = double(size.width()) / size.height();
        EXPECT_TRUE(waitFor([&] {
            return std::abs(double(stage->width()) / stage->height() - shapeRatio) < 0.05;
        })) << stage->width()
            << 'x' << stage->height();
    }
    const QRect placed = preview->geometry();
    preview->close();
    ASSERT_TRUE(waitFor([&] { return preview.isNull(); }));

    playFrom(0);
    ASSERT_TRUE(fWindow.preview());
    const QRect again = fWindow.preview()->geometry();
    EXPECT_EQ(again.size(), placed.size());
    EXPECT_LE((again.topLeft() - placed.topLeft()).manhattanLength(), 40); // the frame's guess
    EXPECT_EQ(fWindow.preview()->findChild<QComboBox*>("cbShape")->currentIndex(), 1);
}
