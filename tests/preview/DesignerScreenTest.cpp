/*
 * Checks the interface designer's live screen. A TfrmInterface dialog is built on the editor's
 * document and preview engine; the tests drive its combo boxes, tabs, tables and fields, then read
 * the page's state through scripts run in the designer's web view. SetUp must find the engine
 * before open(), and open() waits until the screen reports ready, which every test relies on. One
 * test grabs the designer and the preview window with animations stopped and compares them pixel
 * for pixel. Setting QUARMEL_DESIGNER_SHOTS to a folder also saves screenshots there.
 */
#include "designer/DesignerScreen.h"

#include "EditorFixture.h"
#include "PageScript.h"
#include "designer/InterfaceDialog.h"
#include "lang/LangStrings.h"
#include "preview/PreviewEngine.h"
#include "preview/PreviewWindow.h"
#include "preview/ScreenShapes.h"
#include "publish/GameAssets.h"
#include "publish/GameTexts.h"
#include "settings/GameLook.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace quarmel;
using quarmel::test::evaluate;
using quarmel::test::PagePatience;
using quarmel::test::pageSays;

namespace {

// The tests assume this order matches the cbScreen entries and the TDesignerScreen::Screen values,
// since LooksLikeThePreview casts an index to Screen and expects the page to show the name at that
// index.
const char* const ScreenNames[] = {"welcome", "game", "won", "failed", "allPlayed", "question"};

// Whether the page shows screen with every picture loaded.
QString shownScript(const char* screen) {
    // The screen counts as shown only once the body attribute names it and every image reports
    // complete, so later grabs and size checks don't see a half-loaded picture.
    return QStringLiteral("document.body.getAttribute('data-designer-screen') === '%1' && "
                          "Array.prototype.every.call(document.images, function (i) { return "
                          "i.complete; })")
        .arg(QLatin1String(screen));
}

// The natural size of the first picture shown from a file of the game, as "WxH".
QString pictureSizeScript(const char* file) {
    // The script gives an empty string while no element matches or the image is still loading, so
    // pageSays keeps polling; a 300 by 200 picture gives "300x200".
    return QStringLiteral("(function () { var i = document.querySelector('[data-shown=\"%1\"]'); "
                          "return i && i.complete ? i.naturalWidth + 'x' + i.naturalHeight : ''; "
                          "})()")
        .arg(QLatin1String(file));
}

// Animations stopped, so that two pages showing the same screen can be compared.
const QString Still = QStringLiteral(
    "var s = document.createElement('style'); s.textContent = '*, *::before, *::after { "
    "animation: none !important; transition: none !important; caret-color: transparent; }'; "
    "document.head.appendChild(s); true");

} // namespace

// The designer opened on the demo project's editor, with the editor's web engine.
class DesignerScreen : public quarmel::test::EditorTest {
protected:
    // The wrap makes a fatal failure in the base SetUp stop here, before findChild runs on a
    // window that was never set up.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EditorTest::SetUp());
        // The engine is needed before open(), because the dialog is built with it.
        fEngine = fWindow.findChild<TPreviewEngine*>();
        ASSERT_TRUE(fEngine);
        open();
    }
    void open() {
        // Assigning the unique_ptr destroys any earlier dialog before this one takes its place.
        fDialog = std::make_unique<TfrmInterface>(fWindow.document(), fEngine);
        fDialog->resize(1100, 800);
        fDialog->show();
        // This waits up to PagePatience (60 000 ms) for the designer page; on timeout the fatal
        // assertion ends SetUp.
        ASSERT_TRUE(test::WaitInEventLoop([this] { return screen().ready(); }, PagePatience));
    }
    TDesignerScreen& screen() { return fDialog->screen(); }
    QWebEngineView* view() { return screen().view(); }
    // A missing child records a non-fatal failure with its name and comes back as null.
    template <typename T> T* child(const QString& name) const {
        T* found = fDialog->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // The text is replaced with keystrokes rather than setText, so the field's edit signals fire
    // as they do for a user; an empty value leaves the field cleared by the Backspace.
    void type(const QString& field, const QString& value) {
        auto* edit = child<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, value);
    }
    void selectRow(const QString& list, int row) {
        auto* table = child<QTableWidget>(list);
        // The click lands at the centre of the row's first cell inside the viewport, so selection
        // goes through the table's own mouse handling.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(table->item(row, 0)).center());
    }
    // This writes a solid-colour RGB32 image to path(name), and QImage::save picks the format from
    // the suffix; the full path is returned so it can be handed to the prompter.
    QString picture(const QString& name, QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = path(name);
        image.save(file);
        return file;
    }
    bool showing(const char* screenName) { return pageSays(view(), shownScript(screenName), true); }

    TPreviewEngine* fEngine = nullptr;
    std::unique_ptr<TfrmInterface> fDialog;
};

// Every screen of the chooser shows on the page itself, in every shape; the Interface page's
// tabs bring up the screen they change.
TEST_F(DesignerScreen, ShowsEveryScreenInEveryShape) {
    auto* screens = child<QComboBox>("cbScreen");
    auto* shapes = child<QComboBox>("cbShape");
    ASSERT_EQ(screens->count(), int(std::size(ScreenNames)));
    ASSERT_EQ(shapes->count(), int(ScreenShapes().size()));
    const QString shots = qEnvironmentVariable("QUARMEL_DESIGNER_SHOTS");
    for (int shape = 0; shape < shapes->count(); ++shape) {
        shapes->setCurrentIndex(shape);
        const QSize size = ScreenShapes()[shape].size;
        // The view zooms the page to fit, so dividing its widget size by the zoom gives the page's
        // layout size. For example, 540 px at zoom 0.75 is 720, which must match the shape within
        // 2 px of rounding.
        const double scale = view()->zoomFactor();
        EXPECT_NEAR(view()->width() / scale, size.width(), 2);
        EXPECT_NEAR(view()->height() / scale, size.height(), 2);
        for (int screen = 0; screen < screens->count(); ++screen) {
            SCOPED_TRACE(QStringLiteral("shape %1, screen %2")
                             .arg(shape)
                             .arg(ScreenNames[screen])
                             .toStdString());
            screens->setCurrentIndex(screen);
            EXPECT_TRUE(showing(ScreenNames[screen]));
            if (!shots.isEmpty()) {
                // A condition that never holds turns the wait into a fixed 500 ms pause, which
                // lets the page paint before the grab.
                test::WaitInEventLoop([] { return false; }, 500);
                fDialog->grab().save(QStringLiteral("%1/designer-%2-%3.png")
                                         .arg(shots)
                                         .arg(shape)
                                         .arg(ScreenNames[screen]));
            }
        }
    }
    shapes->setCurrentIndex(0);
    if (!shots.isEmpty()) {
        screens->setCurrentIndex(0);
        EXPECT_TRUE(showing("welcome"));
        test::WaitInEventLoop([] { return false; }, 500);
        fDialog->grab().save(shots + "/designer-basic.png");
    }
    fDialog->findChild<QTabWidget*>("pgcInterface")->setCurrentIndex(1);
    auto* bitmaps = fDialog->findChild<QTabWidget*>("pgcBitmaps");
    // Each Bitmaps tab index is paired with the screen it should bring up; the list ends on tab 0
    // so that switching back is also checked.
    const std::pair<int, const char*> tabs[] = {{1, "game"}, {2, "won"}, {0, "welcome"}};
    for (const auto& [tab, name] : tabs) {
        bitmaps->setCurrentIndex(tab);
        EXPECT_TRUE(showing(name)) << name;
    }
    if (!shots.isEmpty()) {
        child<QTableWidget>("lvWelcome")->selectRow(1);
        test::WaitInEventLoop([] { return false; }, 500);
        fDialog->grab().save(shots + "/designer-interface.png");
    }
}

// A picture, the round time, a text and the ad bar show on the page as it is, without loading
// it again; a file that does not decode marks its row and leaves the screen's picture.
TEST_F(DesignerScreen, ChangesShowWithoutLoadingThePageAgain) {
    ASSERT_TRUE(showing("welcome"));
    // A reload would drop this window property, so reading it back at the end proves every change
    // was applied in place.
    ASSERT_TRUE(evaluate(view(), "window.keptSinceLoad = true").toBool());

    fDialog->findChild<QTabWidget*>("pgcInterface")->setCurrentIndex(1);
    fDialog->findChild<QTabWidget*>("pgcBitmaps")->setCurrentIndex(1);
    ASSERT_TRUE(showing("game"));
    selectRow("lvGame", 0);
    // When the select button asks for a file, the prompter answers with this one.
    fPrompter->files = {picture("back.png", {300, 200}, Qt::darkCyan)};
    child<QToolButton>("btnSelGamePath")->click();
    // The chosen back.png must appear under the game's own file name, playbg.jpg, at the chosen
    // size.
    EXPECT_TRUE(pageSays(view(), pictureSizeScript("playbg.jpg"), "300x200"));

    quarmel::test::writeFile(path("broken.png"), "\x89PNG\r\n\x1a\n and then nothing");
    fPrompter->files = {path("broken.png")};
    child<QToolButton>("btnSelGamePath")->click();
    // Column 1 of the row describes the picture; after a failed decode it holds the file name, a
    // colon and a non-empty message.
    const QTableWidgetItem* row = child<QTableWidget>("lvGame")->item(0, 1);
    EXPECT_TRUE(row->text().startsWith("broken.png: ")) << row->text().toStdString();
    EXPECT_GT(row->text().size(), QStringLiteral("broken.png: ").size());
    // After a pause, the page must still show the 300x200 picture, so the undecodable file did not
    // replace it.
    test::WaitInEventLoop([] { return false; }, 300);
    EXPECT_EQ(evaluate(view(), pictureSizeScript("playbg.jpg")), "300x200");
    // Default brings the template's picture back.
    child<QPushButton>("btnDefault2_0")->click();
    EXPECT_EQ(row->text(), LangText(Text::DesignerDefaultPicture));
    // The expected size comes from the template's own game background file.
    const QSize own = QImage(TemplateFile(GameAssetOf(&GameLook::gameBackground))).size();
    EXPECT_TRUE(pageSays(view(), pictureSizeScript("playbg.jpg"),
                         QStringLiteral("%1x%2").arg(own.width()).arg(own.height())));

    fDialog->findChild<QTabWidget*>("pgcInterface")->setCurrentIndex(0);
    child<QSpinBox>("udRoundTime")->setValue(345);
    // The round time must reach both the countdown text, which must contain a 3, and the game's
    // config, where totalTime must equal 345.
    EXPECT_TRUE(pageSays(view(),
                         "document.getElementById('seconds').textContent.indexOf('3') >= 0 && "
                         "quarmelGame.play.data().config.totalTime",
                         345));
    // The first click turns the static ad on and the second turns it off; the bar's computed
    // display must follow each click.
    child<QCheckBox>("chkStaticAd")->click();
    type("edtAdUrl", "https://example.org/");
    const QString adBarShown =
        "getComputedStyle(document.querySelector('#game .adbar')).display !== 'none'";
    EXPECT_TRUE(pageSays(view(), adBarShown, true));
    child<QCheckBox>("chkStaticAd")->click();
    EXPECT_TRUE(pageSays(view(), adBarShown, false));

    screen().setScreen(TDesignerScreen::Won);
    ASSERT_TRUE(showing("won"));
    fDialog->findChild<QTabWidget*>("pgcInterface")->setCurrentIndex(2);
    // The test relies on row 5 being the text that the won screen shows in #result-title.
    selectRow("lvInMenus", 5);
    type("edtMenuValue", "Gewonnen!");
    EXPECT_TRUE(
        pageSays(view(), "document.getElementById('result-title').textContent", "Gewonnen!"));
    // An emptied value falls back to the game's default text, "Success".
    type("edtMenuValue", "");
    EXPECT_TRUE(pageSays(view(), "document.getElementById('result-title').textContent", "Success"));

    EXPECT_EQ(evaluate(view(), "window.keptSinceLoad === true"), true);
}

// The grey English text of an empty row is the text the game shows for it.
TEST_F(DesignerScreen, EmptyTextsShowTheGamesOwnEnglish) {
    auto* list = child<QTableWidget>("lvInMenus");
    // There is one row per GameTexts entry, in the same order, so row and text advance together.
    ASSERT_EQ(list->rowCount(), int(GameTexts().size()));
    int row = 0;
    for (const GameText& text : GameTexts()) {
        SCOPED_TRACE(text.key);
        EXPECT_EQ(evaluate(view(), QStringLiteral("quarmelGame.storage.DEFAULT_TEXTS.%1")
                                       .arg(QLatin1String(text.key))),
                  list->item(row, 1)->text());
        ++row;
    }
}

// The designer's screen and the preview window show the same screen of the same look alike,
// pixel for pixel.
TEST_F(DesignerScreen, LooksLikeThePreview) {
    emit fWindow.findChild<QLabel*>("lnkOpenDemo")->linkActivated("#");
    fWindow.action("actPlay")->trigger();
    TPreviewWindow* preview = fWindow.preview();
    ASSERT_TRUE(preview);
    ASSERT_TRUE(pageSays(preview->view(), "document.body.getAttribute('data-ready')", "true"));
    const QString shots = qEnvironmentVariable("QUARMEL_DESIGNER_SHOTS");
    for (int shape : {0, 1}) {
        const QSize size = ScreenShapes()[shape].size;
        preview->setShape(shape);
        // The extra 100 by 140 px around the stage and the dialog's triple width give both views
        // room to lay the shape out at scale 1.
        preview->resize(size + QSize(100, 140));
        screen().setShape(shape);
        fDialog->resize(size.width() * 3 + 200, size.height() + 200);
        ASSERT_TRUE(test::WaitInEventLoop(
            [&] { return preview->scale() == 1.0 && view()->zoomFactor() == 1.0; }, PagePatience));
        for (int index = 0; index < int(std::size(ScreenNames)); ++index) {
            const char* name = ScreenNames[index];
            SCOPED_TRACE(QStringLiteral("shape %1, %2").arg(shape).arg(name).toStdString());
            screen().setScreen(TDesignerScreen::Screen(index));
            // The preview's page is switched through its own quarmelDesigner.show, and then both
            // pages are polled until they show the screen.
            preview->view()->page()->runJavaScript(
                QStringLiteral("quarmelDesigner.show('%1')").arg(name));
            ASSERT_TRUE(pageSays(preview->view(), shownScript(name), true));
            ASSERT_TRUE(showing(name));
            for (QWebEngineView* page : {preview->view(), view()})
                ASSERT_TRUE(evaluate(page, Still).toBool());
            // A frame drawn with the animations stopped.
            test::WaitInEventLoop([] { return false; }, 400);
            // Both grabs are converted to RGB32, so == compares pixels rather than formats.
            const QImage played =
                preview->view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage designed = view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(played.size(), size);
            EXPECT_TRUE(played == designed);
            // On a mismatch, both images are saved to the test folder even without a shots folder,
            // so the difference can be inspected.
            if (!shots.isEmpty() || played != designed) {
                const QString folder = shots.isEmpty() ? path("") : shots + '/';
                played.save(
                    QStringLiteral("%1same-%2-%3-preview.png").arg(folder).arg(shape).arg(name));
                designed.save(
                    QStringLiteral("%1same-%2-%3-designer.png").arg(folder).arg(shape).arg(name));
            }
        }
    }
}
