#include "editor/MainWindow.h"

#include "DialogDriver.h"
#include "EditorFixture.h"
#include "SmallDisk.h"
#include "designer/DesignerScreen.h"
#include "designer/InterfaceDialog.h"
#include "document/PairListModel.h"
#include "document/ProjectDocument.h"
#include "editor/EditorPreferences.h"
#include "editor/ProjectCommands.h"
#include "lang/LangStrings.h"
#include "model/ProjectFile.h"
#include "preview/PreviewEngine.h"
#include "wizard/PublishWizard.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

using namespace quarmel;
using quarmel::test::drag;
using quarmel::test::marks;
using quarmel::test::mouse;
using quarmel::test::mouseAt;
using quarmel::test::TPrompterScope;

namespace {

// A left-button drag between two points of the viewport, in steps.
void dragOnScreen(TPictureView* view, QPoint from, QPoint to) {
    mouseAt(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        mouseAt(view, QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton);
    mouseAt(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

class MainWindow : public quarmel::test::EditorTest {
protected:
    // The editor's preferences outlive the window: the next test starts from the defaults.
    void TearDown() override { TEditorPreferences().save(); }

    QString picture(const QString& name, QSize size = {400, 300}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(200, 220, 240));
        const QString file = path(name);
        image.save(file);
        return file;
    }
    bool enabled(const char* name) const { return fWindow.action(name)->isEnabled(); }
    void addPair(const QString& name) {
        fPrompter->names.push_back(name);
        fWindow.action("actAddPair")->trigger();
    }
    void setPictures() { setPictures("left.png", {400, 300}, "right.png", {500, 320}); }
    void setPictures(const QString& left, QSize leftSize, const QString& right, QSize rightSize) {
        fPrompter->files = {picture(left, leftSize), picture(right, rightSize)};
        fWindow.action("actSetLeftImage")->trigger();
        fWindow.action("actSetRightImage")->trigger();
    }
    // Pictures of one size on both sides, named after the size.
    void setPictures(QSize size) {
        const QString name = QString("%1x%2").arg(size.width()).arg(size.height());
        setPictures(name + "-1.png", size, name + "-2.png", size);
    }
    // Draws a box on one view, as the user does: press Add difference, then drag.
    void drawBox(bool left, QPoint from, QPoint to) {
        QToolButton* button =
            left ? editor().addLeftDifferenceButton() : editor().addRightDifferenceButton();
        button->click();
        drag(left ? editor().leftView() : editor().rightView(), from, to);
    }
    // The correspondence of the marks on both views and the pair's rectangles.
    void expectMarks(const std::vector<Rect>& expected) {
        EXPECT_EQ(marks(editor().leftView()), expected);
        EXPECT_EQ(marks(editor().rightView()), expected);
        ASSERT_TRUE(editor().selectedPair());
        EXPECT_EQ(editor().selectedPair()->differences(), expected);
    }

    TProjectCommands& project() { return fWindow.projectCommands(); }
};

TEST_F(MainWindow, StartsWithANewProject) {
    EXPECT_EQ(fWindow.windowTitle(), "Quarmel-New game[*]");
    EXPECT_FALSE(fWindow.isWindowModified());
    EXPECT_FALSE(enabled("actSaveProject"));
    EXPECT_FALSE(enabled("actSaveProjectAs"));
    EXPECT_FALSE(enabled("actBuild"));
    EXPECT_TRUE(editor().startPanel()->isVisible());
    EXPECT_TRUE(enabled("actAddPair"));
    EXPECT_EQ(fWindow.document().package().ApplicationName, "New game");
    // The package name reads as the application's name.
    EXPECT_TRUE(fWindow.document().package().packageName.startsWith("newgame_"))
        << fWindow.document().package().packageName.toStdString();
}

TEST_F(MainWindow, PairNamesAreUniqueIgnoringTheCaseOfAToZ) {
    addPair("Beach");
    EXPECT_TRUE(project().isModified());
    EXPECT_TRUE(fWindow.isWindowModified());
    EXPECT_FALSE(editor().startPanel()->isVisible());
    fPrompter->names = {"BEACH", "beach", QString::fromUtf8("Beach\xC3\xA9")};
    fWindow.action("actAddPair")->trigger();
    // Asked again, the name typed stays in the box.
    EXPECT_EQ(fPrompter->nameHints.mid(1),
              (QStringList{"Pair name||new", "Pair name|BEACH|exists", "Pair name|beach|exists"}));
    ASSERT_EQ(editor().pairCount(), 2);
    EXPECT_EQ(editor().selectedPair()->caption, QString::fromUtf8("Beach\xC3\xA9"));

    // Confirming a pair's own name counts as taken; cancelling keeps the name.
    fPrompter->nameHints.clear();
    fPrompter->names = {QString::fromUtf8("BEACH\xC3\xA9")};
    fWindow.action("actRenamePair")->trigger();
    EXPECT_EQ(fPrompter->nameHints,
              (QStringList{QString::fromUtf8("Pair name|Beach\xC3\xA9|new"),
                           QString::fromUtf8("Pair name|BEACH\xC3\xA9|exists")}));
    EXPECT_EQ(editor().document().pair(1).caption, QString::fromUtf8("Beach\xC3\xA9"));
    fPrompter->names = {"Forest"};
    fWindow.action("actRenamePair")->trigger();
    EXPECT_EQ(editor().selectedPair()->caption, "Forest");
    EXPECT_EQ(editor().document().pair(1).caption, "Forest");
}

TEST_F(MainWindow, DeletingPairsShowsTheNextAndEmptiesAtTheEnd) {
    addPair("One");
    setPictures();
    drawBox(true, {10, 10}, {50, 40});
    addPair("Two");
    editor().selectPair(1);
    fPrompter->buttons = {QMessageBox::Cancel};
    fWindow.action("actDeletePair")->trigger();
    EXPECT_EQ(editor().pairCount(), 2);
    EXPECT_TRUE(fPrompter->asked().last().contains("Two"));

    fPrompter->buttons = {QMessageBox::Ok};
    fWindow.action("actDeletePair")->trigger();
    ASSERT_EQ(editor().pairCount(), 1);
    EXPECT_EQ(editor().selectedPair()->caption, "One");
    EXPECT_TRUE(editor().leftView()->hasPicture());
    expectMarks({{10, 10, 50, 40}});

    fPrompter->buttons = {QMessageBox::Ok};
    fWindow.action("actDeletePair")->trigger();
    EXPECT_EQ(editor().leftView()->markCount(), 0);
    EXPECT_FALSE(editor().leftView()->hasPicture());
    EXPECT_TRUE(editor().startPanel()->isVisible());
    EXPECT_FALSE(project().isModified());
    EXPECT_FALSE(enabled("actSaveProject"));
}

TEST_F(MainWindow, MarksStayTwinsThroughDrawMoveResizeAndDelete) {
    addPair("Room");
    EXPECT_FALSE(editor().addLeftDifferenceButton()->isEnabled());
    setPictures();
    ASSERT_TRUE(editor().addLeftDifferenceButton()->isEnabled());

    drawBox(false, {120, 80}, {20, 30}); // drawn right to left on the right view
    EXPECT_FALSE(editor().addRightDifferenceButton()->isChecked());
    EXPECT_FALSE(editor().leftView()->isMarkingMode());
    EXPECT_FALSE(editor().rightView()->isMarkingMode());
    drawBox(true, {200, 100}, {200, 100}); // a click takes the last size of that view: 63
    drawBox(true, {300, 200}, {340, 260});
    expectMarks({{120, 80, 20, 30}, {200, 100, 263, 163}, {300, 200, 340, 260}});

    // Select the first on the left and delete it: the others close up on both sides.
    drag(editor().leftView(), {60, 50}, {60, 50});
    EXPECT_EQ(editor().leftView()->selectedMarks(), std::vector<int>{0});
    ASSERT_TRUE(enabled("actDeleteLeftDif"));
    fWindow.action("actDeleteLeftDif")->trigger();
    expectMarks({{200, 100, 263, 163}, {300, 200, 340, 260}});

    // Move the new first mark on the right: its twin and the pair follow.
    drag(editor().rightView(), {230, 130}, {240, 120});
    expectMarks({{210, 90, 273, 153}, {300, 200, 340, 260}});
    // Resize it by its bottom-right grip.
    drag(editor().rightView(), {273, 153}, {283, 173});
    expectMarks({{210, 90, 283, 173}, {300, 200, 340, 260}});

    // Two selected on one side go together with their twins.
    drag(editor().rightView(), {320, 230}, {320, 230}, Qt::ControlModifier);
    EXPECT_EQ(editor().rightView()->selectedMarks(), (std::vector<int>{0, 1}));
    fWindow.action("actDeleteRightDif")->trigger();
    expectMarks({});
}

TEST_F(MainWindow, ANewPictureKeepsTheMarksAndCancellingStillChanges) {
    addPair("Room");
    setPictures();
    drawBox(true, {10, 10}, {60, 60});
    fPrompter->files = {picture("other.png", {800, 600})};
    fWindow.action("actSetLeftImage")->trigger();
    expectMarks({{10, 10, 60, 60}});
    EXPECT_EQ(editor().selectedPair()->image1, path("other.png"));

    fWindow.action("actSaveProject")->setEnabled(false);
    fWindow.action("actSetRightImage")->trigger(); // cancelled
    EXPECT_TRUE(project().isModified());
}

TEST_F(MainWindow, ClearingAPictureKeepsTheDifferences) {
    addPair("Room");
    setPictures();
    drawBox(true, {10, 10}, {60, 60});
    fWindow.action("actClearLeftImage")->trigger();
    EXPECT_TRUE(editor().selectedPair()->image1.isEmpty());
    EXPECT_FALSE(editor().leftView()->hasPicture());
    EXPECT_FALSE(editor().addLeftDifferenceButton()->isEnabled());
    EXPECT_FALSE(enabled("actClearLeftImage"));
    expectMarks({{10, 10, 60, 60}});
}

TEST_F(MainWindow, APictureThatFailsToLoadIsReportedAndChangesNothing) {
    addPair("Room");
    setPictures();
    quarmel::test::writeFile(path("broken.png"), "not a picture");
    fPrompter->files = {path("broken.png")};
    fWindow.action("actSetLeftImage")->trigger();
    ASSERT_FALSE(fPrompter->asked().isEmpty());
    EXPECT_TRUE(fPrompter->asked().last().contains("broken.png"));
    EXPECT_EQ(editor().selectedPair()->image1, path("left.png"));
    EXPECT_EQ(editor().leftView()->fileName(), path("left.png"));
}

TEST_F(MainWindow, SaveLoadAndTheTitle) {
    addPair("Room");
    setPictures();
    drawBox(true, {10, 20}, {110, 70});
    fPrompter->files = {path("game.xml")};
    fWindow.action("actSaveProject")->trigger();
    EXPECT_FALSE(project().isModified());
    EXPECT_EQ(project().projectPath(), path("game.xml"));
    EXPECT_EQ(UserSettings().saveProjectFile, path("game.xml"));
    EXPECT_EQ(ReadProjectFile(path("game.xml")).pairs.at(0).differences(),
              (std::vector<Rect>{{10, 20, 110, 70}}));

    // Save as onto an existing file, answered No, writes nothing and keeps the change.
    addPair("Second");
    quarmel::test::writeFile(path("taken.xml"), "keep");
    fPrompter->files = {path("taken.xml")};
    fPrompter->buttons = {QMessageBox::No};
    fWindow.action("actSaveProjectAs")->trigger();
    EXPECT_EQ(quarmel::test::readFile(path("taken.xml")), "keep");
    EXPECT_TRUE(project().isModified());

    // Rename changes only the name in the saved file and the title.
    fPrompter->names = {"Holiday"};
    fWindow.action("actRenameProject")->trigger();
    EXPECT_EQ(fWindow.windowTitle(), "Quarmel-Holiday[*]");
    EXPECT_EQ(ReadProjectFile(path("game.xml")).settings.ApplicationName, "Holiday");
    EXPECT_EQ(ReadProjectFile(path("game.xml")).pairs.size(), 1u);

    // Loading over unsaved changes asks first; No drops them.
    fPrompter->buttons = {QMessageBox::No};
    fPrompter->files = {path("game.xml")};
    fWindow.action("actLoadProject")->trigger();
    EXPECT_TRUE(fPrompter->asked().last().contains("game.xml"));
    ASSERT_EQ(editor().pairCount(), 1);
    EXPECT_EQ(editor().selectedPair()->caption, "Room");
    expectMarks({{10, 20, 110, 70}});
    EXPECT_FALSE(project().isModified());
    EXPECT_FALSE(fWindow.isWindowModified());
    EXPECT_EQ(UserSettings().loadProjectFile, path("game.xml"));
}

TEST_F(MainWindow, TheUnsavedChangesQuestion) {
    const struct {
        const char* command;
        QMessageBox::StandardButton answer;
        bool replaced;
    } cases[] = {
        {"actNewProject", QMessageBox::Cancel, false},
        {"actNewProject", QMessageBox::No, true},
        {"actLoadProject", QMessageBox::Cancel, false},
        {"actLoadProject", QMessageBox::No, false},  // then the file dialog is cancelled
        {"actNewProject", QMessageBox::Yes, false},  // then the save dialog is cancelled
        {"actLoadProject", QMessageBox::Yes, false}, // likewise
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << ' ' << c.answer);
        addPair("Pending");
        fPrompter->messages.clear();
        fPrompter->buttons = {c.answer};
        fWindow.action(c.command)->trigger();
        ASSERT_EQ(fPrompter->asked().size(), 1);
        EXPECT_TRUE(fPrompter->asked().first().contains("New game"));
        EXPECT_EQ(editor().pairCount() == 0, c.replaced);
        // Changes still in the window are still unsaved.
        EXPECT_EQ(project().isModified(), !c.replaced);
        editor().setPairs({});
    }
}

// Closing the window and File > Exit are the same: the unsaved-changes question, then the
// settings file written.
TEST_F(MainWindow, ClosingAndExitAskAndSaveTheSettings) {
    const std::pair<const char*, std::function<void()>> closers[] = {
        {"close", [this] { fWindow.close(); }},
        {"Exit", [this] { fWindow.action("actExit")->trigger(); }}};
    for (const auto& [how, close] : closers) {
        SCOPED_TRACE(how);
        fWindow.show();
        addPair("Pending");
        fPrompter->messages.clear();
        fPrompter->buttons = {QMessageBox::Cancel};
        close();
        EXPECT_TRUE(fWindow.isVisible());
        EXPECT_EQ(fPrompter->asked().size(), 1);

        // Yes, then a cancelled save dialog: the window stays, with the changes.
        fPrompter->buttons = {QMessageBox::Yes};
        close();
        EXPECT_TRUE(fWindow.isVisible());
        EXPECT_TRUE(project().isModified());

        QFile::remove(UserSettings().fileName());
        UserSettings().defaultLook.roundSeconds = 77;
        fPrompter->buttons = {QMessageBox::Yes};
        fPrompter->files = {path(QString(how) + ".xml")};
        close();
        EXPECT_FALSE(fWindow.isVisible());
        EXPECT_EQ(ReadProjectFile(path(QString(how) + ".xml")).pairs.size(), 1u);
        TUser saved(path("UserConfig"));
        saved.LoadConfigs();
        EXPECT_EQ(saved.defaultLook.roundSeconds, 77);
        fWindow.action("actNewProject")->trigger(); // a new project for the next round
    }
}

// Config's OK changes the open project's look, one step of its history; Cancel changes
// nothing. Neither touches the user's settings file.
TEST_F(MainWindow, ConfigOkChangesTheProjectsLookInOneStep) {
    addPair("Room");
    QUndoStack& history = fWindow.document().undoStack();
    const int steps = history.count();
    QFile::remove(UserSettings().fileName());
    const auto roundTimeTo = [](int seconds, bool ok) {
        WhenModalShown<TfrmInterface>([seconds, ok](TfrmInterface& designer) {
            designer.findChild<QSpinBox*>("udRoundTime")->setValue(seconds);
            ok ? designer.accept() : designer.reject();
        });
    };
    roundTimeTo(55, false);
    fWindow.action("actInterface")->trigger();
    EXPECT_EQ(history.count(), steps);
    EXPECT_EQ(fWindow.document().look().roundSeconds, 100);

    roundTimeTo(55, true);
    fWindow.action("actInterface")->trigger();
    EXPECT_EQ(history.count(), steps + 1);
    EXPECT_EQ(fWindow.document().look().roundSeconds, 55);
    EXPECT_EQ(fWindow.action("actUndo")->text(), "Undo Change the game's look");
    EXPECT_FALSE(QFile::exists(UserSettings().fileName()));

    fWindow.action("actUndo")->trigger();
    EXPECT_EQ(fWindow.document().look().roundSeconds, 100);
}

TEST_F(MainWindow, BothHalvesKeepEqualWidths) {
    for (int width : {900, 1001, 1337}) {
        fWindow.resize(width, 700);
        QApplication::processEvents();
        EXPECT_LE(std::abs(editor().leftView()->parentWidget()->width() -
                           editor().rightView()->parentWidget()->width()),
                  1)
            << width;
    }
}

TEST_F(MainWindow, TheDemoOpensWithItsMarks) {
    auto* link = fWindow.findChild<QLabel*>("lnkOpenDemo");
    ASSERT_TRUE(link);
    emit link->linkActivated("#");
    ASSERT_GE(editor().pairCount(), 3);
    EXPECT_EQ(editor().currentPairIndex(), 0); // a project opens at its first pair
    EXPECT_FALSE(project().isModified());
    EXPECT_FALSE(editor().startPanel()->isVisible());
    EXPECT_TRUE(editor().leftView()->hasPicture());
    EXPECT_TRUE(editor().rightView()->hasPicture());
    const TDifferenceInfo* shown = editor().selectedPair();
    ASSERT_TRUE(shown);
    EXPECT_GE(shown->differenceCount(), 5);
    expectMarks(shown->differences());
    EXPECT_TRUE(editor().addLeftDifferenceButton()->isEnabled());
    EXPECT_TRUE(enabled("actBuild"));
}

TEST_F(MainWindow, BuildAndConfigOpenTheirDialogs) {
    addPair("Room");
    setPictures();
    drawBox(true, {10, 10}, {50, 40});
    bool built = false;
    WhenModalShown<TfrmPublish>([&](TfrmPublish& wizard) {
        built = wizard.publisher() != nullptr;
        // The wizard's choices, as a publish leaves them.
        ProjectSettings chosen = wizard.package();
        chosen.ApplicationName = "Named in the wizard";
        wizard.setProject(chosen, GameLook());
        wizard.reject();
    });
    fWindow.action("actBuild")->trigger();
    EXPECT_TRUE(built);
    EXPECT_EQ(fWindow.windowTitle(), "Quarmel-Named in the wizard[*]");
    EXPECT_EQ(fWindow.document().package().ApplicationName, "Named in the wizard");

    const int roundTime = fWindow.document().look().roundSeconds;
    WhenModalShown<TfrmInterface>([](TfrmInterface& designer) { designer.reject(); });
    fWindow.action("actInterface")->trigger();
    EXPECT_EQ(fWindow.document().look().roundSeconds, roundTime);
}

TEST_F(MainWindow, EveryEditCanBeUndoneAndRedone) {
    QAction* undo = fWindow.action("actUndo");
    QAction* redo = fWindow.action("actRedo");
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    addPair("Room");
    setPictures();
    drawBox(true, {10, 10}, {50, 40});
    drag(editor().leftView(), {20, 20}, {20, 20}); // select it
    drag(editor().leftView(), {20, 20}, {30, 25}); // and move it by (10, 5) in steps
    expectMarks({{20, 15, 60, 45}});

    undo->trigger(); // the whole drag is one step
    expectMarks({{10, 10, 50, 40}});
    undo->trigger(); // the box
    expectMarks({});
    redo->trigger();
    expectMarks({{10, 10, 50, 40}});

    fPrompter->names = {"Kitchen"};
    fWindow.action("actRenamePair")->trigger();
    addPair("Second");
    editor().selectPair(0);
    fPrompter->buttons = {QMessageBox::Ok};
    fWindow.action("actDeletePair")->trigger();
    ASSERT_EQ(editor().pairCount(), 1);

    undo->trigger(); // the deleted pair comes back in its place, with its pictures and marks
    ASSERT_EQ(editor().pairCount(), 2);
    EXPECT_EQ(editor().document().pair(0).caption, "Kitchen");
    EXPECT_EQ(editor().selectedPair()->caption, "Kitchen");
    EXPECT_TRUE(editor().leftView()->hasPicture());
    expectMarks({{10, 10, 50, 40}});
    undo->trigger(); // the second pair
    undo->trigger(); // the new name
    EXPECT_EQ(editor().pairCount(), 1);
    EXPECT_EQ(editor().document().pair(0).caption, "Room");
    EXPECT_EQ(editor().selectedPair()->caption, "Room");

    // A new project starts a new history.
    fPrompter->buttons = {QMessageBox::No};
    fWindow.action("actNewProject")->trigger();
    EXPECT_FALSE(undo->isEnabled());
}

// The demo lies in the program folder, which is never written: Save goes to Save as, starting
// in the user's projects folder, and renaming leaves the demo's file alone.
TEST_F(MainWindow, TheDemoIsSavedAsAProjectOfTheUser) {
    emit fWindow.findChild<QLabel*>("lnkOpenDemo")->linkActivated("#");
    const QString demoFile = project().projectPath();
    const QByteArray original = quarmel::test::readFile(demoFile);
    ASSERT_FALSE(original.isEmpty());

    fPrompter->names = {"Renamed demo"};
    fWindow.action("actRenameProject")->trigger();
    addPair("Mine");
    fPrompter->files = {path("mydemo.xml")};
    fWindow.action("actSaveProject")->trigger();
    ASSERT_EQ(fPrompter->fileStarts.size(), 1);
    EXPECT_EQ(fPrompter->fileStarts.first(), GetProjectsFolder() + "demo");
    EXPECT_EQ(quarmel::test::readFile(demoFile), original);
    EXPECT_EQ(project().projectPath(), path("mydemo.xml"));
    EXPECT_EQ(ReadProjectFile(path("mydemo.xml")).settings.ApplicationName, "Renamed demo");
    EXPECT_FALSE(project().isModified());
}

// The projects folder exists from the start, and Load and Save as open in it.
TEST_F(MainWindow, TheProjectsFolderIsMadeAndOpenedFirst) {
    QDir(GetProjectsFolder()).removeRecursively();
    const TfrmMain another;
    EXPECT_TRUE(QFileInfo(GetProjectsFolder()).isDir());
    fWindow.action("actLoadProject")->trigger();
    addPair("Room");
    fWindow.action("actSaveProjectAs")->trigger();
    EXPECT_EQ(fPrompter->fileStarts,
              (QStringList{GetProjectsFolder(), GetProjectsFolder() + "New game"}));
}

// Both picture dialogs start in the folder of the last picture chosen, on either side.
TEST_F(MainWindow, PictureDialogsStartWhereTheLastPictureWasChosen) {
    addPair("Room");
    QDir().mkpath(path("a"));
    QDir().mkpath(path("b"));
    fPrompter->files = {picture("a/left.png"), {}, picture("b/right.png"), {}};
    fWindow.action("actSetLeftImage")->trigger();
    fWindow.action("actSetRightImage")->trigger(); // cancelled
    fWindow.action("actSetRightImage")->trigger();
    fWindow.action("actSetLeftImage")->trigger(); // cancelled
    EXPECT_EQ(fPrompter->fileStarts.mid(1), (QStringList{path("a/"), path("a/"), path("b/")}));
    EXPECT_EQ(editor().selectedPair()->image2, path("b/right.png"));
}

// Every drag of a mark is a step of its own, however often the same mark is dragged.
TEST_F(MainWindow, EachDragOfAMarkIsOneStep) {
    addPair("Room");
    setPictures();
    drawBox(true, {10, 10}, {50, 40});
    drag(editor().leftView(), {20, 20}, {20, 20}); // select it
    const std::vector<Rect> steps[] = {{{10, 10, 50, 40}},
                                       {{20, 15, 60, 45}},
                                       {{20, 15, 70, 55}},
                                       {{15, 15, 65, 55}},
                                       {{15, 15, 70, 65}}};
    drag(editor().leftView(), {20, 20}, {30, 25});  // move
    drag(editor().leftView(), {60, 45}, {70, 55});  // resize by the bottom-right grip
    drag(editor().rightView(), {30, 30}, {25, 30}); // move on the other side
    drag(editor().leftView(), {65, 55}, {70, 65});  // resize again
    expectMarks(steps[4]);
    for (int step = 3; step >= 0; --step) {
        fWindow.action("actUndo")->trigger();
        expectMarks(steps[step]);
    }
    fWindow.action("actRedo")->trigger();
    fWindow.action("actRedo")->trigger();
    expectMarks(steps[2]);
}

// Undo and redo leave the views where the change can be seen.
TEST_F(MainWindow, UndoAndRedoShowWhereTheChangeIs) {
    addPair("Room");
    fPrompter->files = {picture("big1.png", {2400, 1800}), picture("big2.png", {2400, 1800})};
    fWindow.action("actSetLeftImage")->trigger();
    fWindow.action("actSetRightImage")->trigger();
    const auto visible = [](const TPictureView* view) {
        return view->mapToScene(view->viewport()->rect()).boundingRect();
    };
    const auto shown = [&](const Rect& r) {
        const QRectF area(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom));
        return visible(editor().leftView()).contains(area) &&
               visible(editor().rightView()).contains(area);
    };
    for (TPictureView* view : {editor().leftView(), editor().rightView()})
        view->setScrollPosition({100000, 100000}); // the bottom-right corner
    drawBox(true, {2300, 1700}, {2340, 1740});
    drag(editor().leftView(), {2310, 1710}, {2310, 1710});
    drag(editor().leftView(), {2310, 1710}, {2290, 1690});
    const Rect moved{2280, 1680, 2320, 1720};
    ASSERT_TRUE(shown(moved));

    fWindow.action("actUndo")->trigger();
    EXPECT_TRUE(shown({2300, 1700, 2340, 1740}));
    // Looking elsewhere, then redoing: the views go to the change.
    for (TPictureView* view : {editor().leftView(), editor().rightView()})
        view->setScrollPosition({0, 0});
    fWindow.action("actRedo")->trigger();
    EXPECT_TRUE(shown(moved));
}

// Saving onto a full disk tells the reason, keeps the saved file and the unsaved state.
TEST_F(MainWindow, SavingOntoAFullDiskKeepsTheOldFile) {
    const quarmel::test::SmallDisk disk(path("disk"));
    if (!disk.failure().isEmpty())
        GTEST_SKIP() << disk.failure().toStdString();
    addPair("Room");
    fPrompter->files = {disk.path("game.xml")};
    fWindow.action("actSaveProject")->trigger();
    const QByteArray saved = quarmel::test::readFile(disk.path("game.xml"));
    ASSERT_FALSE(saved.isEmpty());

    addPair("Second");
    disk.fill();
    fPrompter->messages.clear();
    fWindow.action("actSaveProject")->trigger();
    ASSERT_EQ(fPrompter->asked().size(), 1);
    EXPECT_TRUE(fPrompter->asked().first().contains("No space left on device"));
    EXPECT_TRUE(project().isModified());
    EXPECT_EQ(quarmel::test::readFile(disk.path("game.xml")), saved);
}

// Each kind of edit names itself in the Undo command.
TEST_F(MainWindow, UndoNamesEachKindOfEdit) {
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"Add pair", [this] { addPair("Room"); }},
        {"Set picture", [this] { setPictures(); }},
        {"Add difference",
         [this] {
             drawBox(true, {10, 10}, {50, 40});
         }},
        {"Move difference",
         [this] {
             drag(editor().leftView(), {20, 20}, {20, 20}); // select it
             drag(editor().leftView(), {20, 20}, {30, 25});
         }},
        {"Move differences", [this] { QTest::keyClick(editor().leftView(), Qt::Key_Right); }},
        {"Delete differences", [this] { fWindow.action("actDeleteLeftDif")->trigger(); }},
        {"Clear picture", [this] { fWindow.action("actClearRightImage")->trigger(); }},
        {"Rename pair",
         [this] {
             fPrompter->names = {"Kitchen"};
             fWindow.action("actRenamePair")->trigger();
         }},
        {"Delete pair",
         [this] {
             fPrompter->buttons = {QMessageBox::Ok};
             fWindow.action("actDeletePair")->trigger();
         }},
    };
    for (const auto& [text, edit] : edits) {
        edit();
        EXPECT_EQ(fWindow.action("actUndo")->text(), QString("Undo ") + text);
    }
}

// The pair editor on its own: given pairs, it shows them, the first selected, and each edit
// of the user's is a step of the document's history.
TEST(PairEditor, ShowsGivenPairsAndReportsEdits) {
    const TPrompterScope prompter;
    ProjectDocument document;
    TPairEditor editor(document);
    int edits = 0;
    QObject::connect(&document.undoStack(), &QUndoStack::indexChanged, [&edits] { ++edits; });
    TDifferenceInfo first;
    first.caption = "First";
    first.addDifference({1, 2, 30, 40});
    TDifferenceInfo second;
    second.caption = "Second";

    editor.setPairs({first, second});
    EXPECT_EQ(editor.currentPairIndex(), 0);
    EXPECT_EQ(edits, 0);
    EXPECT_FALSE(editor.action("actUndo")->isEnabled());
    ASSERT_EQ(document.pairCount(), 2);
    EXPECT_EQ(document.pair(0), first);
    EXPECT_EQ(marks(editor.rightView()), first.differences());
    // The list shows each pair's number of differences.
    const QModelIndex firstRow = editor.pairList()->model()->index(0, 0);
    EXPECT_EQ(firstRow.data(PairListModel::DifferenceCountRole).toInt(), 1);

    editor.selectPair(1);
    EXPECT_EQ(editor.currentPairIndex(), 1);
    editor.selectPair(0);
    prompter->names = {"Renamed"};
    editor.action("actRenamePair")->trigger();
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(document.pair(0).caption, "Renamed");
    EXPECT_EQ(firstRow.data().toString(), "Renamed");

    editor.setPairs({});
    EXPECT_EQ(editor.pairCount(), 0);
    EXPECT_EQ(editor.currentPairIndex(), -1);
    EXPECT_FALSE(editor.action("actUndo")->isEnabled());
}

// ---- Views and marking --------------------------------------------------------------------

namespace {

QString zoomStatus(const TfrmMain& window) {
    return window.statusBar()->findChild<QLabel*>("lblZoom")->text();
}

} // namespace

// The zoom commands work on both views and show in the status bar; a pair opens at 100%
// unless its picture is larger than the view, then at Fit.
TEST_F(MainWindow, ZoomCommandsAndTheOpeningZoom) {
    addPair("Small");
    setPictures(QSize{200, 150});
    addPair("Large");
    setPictures(QSize{2400, 1600});
    editor().selectPair(0);
    TPictureView* left = editor().leftView();
    EXPECT_EQ(left->zoom(), 1);
    EXPECT_EQ(zoomStatus(fWindow), "Zoom 100%");
    editor().selectPair(1);
    // The two halves may differ by a pixel: the narrower one decides.
    TPictureView* right = editor().rightView();
    const auto fitOfBoth = [&] { return std::min(left->fitZoom(), right->fitZoom()); };
    const double fit = fitOfBoth();
    ASSERT_GT(fit, 0.125);
    ASSERT_LT(fit, 0.25);
    EXPECT_EQ(left->zoom(), fit);
    EXPECT_TRUE(left->isFitting() || right->isFitting());
    EXPECT_EQ(zoomStatus(fWindow), QString("Zoom %1%").arg(qRound(fit * 100)));
    // The whole picture shows, with no scroll bars.
    EXPECT_FALSE(left->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(left->verticalScrollBar()->isVisible());

    const std::pair<const char*, double> steps[] = {
        {"actZoom100", 1},   {"actZoomIn", 1.5},    {"actZoomIn", 2},
        {"actZoomOut", 1.5}, {"actZoomOut", 1},     {"actZoomOut", 2.0 / 3},
        {"actZoomFit", fit}, {"actZoomOut", 0.125}, {"actZoomIn", 0.25}};
    for (const auto& [command, zoom] : steps) {
        fWindow.action(command)->trigger();
        EXPECT_DOUBLE_EQ(left->zoom(), zoom) << command;
        EXPECT_DOUBLE_EQ(right->zoom(), zoom) << command;
        EXPECT_EQ(zoomStatus(fWindow), QString("Zoom %1%").arg(qRound(zoom * 100))) << command;
    }
    // Ctrl++ and Ctrl+- reach the commands.
    EXPECT_EQ(fWindow.action("actZoomIn")->shortcut(), QKeySequence(QKeySequence::ZoomIn));
    EXPECT_EQ(fWindow.action("actZoomOut")->shortcut(), QKeySequence(QKeySequence::ZoomOut));

    // A window made larger keeps a fitting picture whole.
    fWindow.action("actZoomFit")->trigger();
    fWindow.resize(1300, 900);
    QApplication::processEvents();
    EXPECT_GT(left->zoom(), fit);
    EXPECT_DOUBLE_EQ(left->zoom(), fitOfBoth());
}

// Scrolling or zooming one view does the same to the other, until linking is turned off.
TEST_F(MainWindow, LinkedViewsScrollAndZoomTogether) {
    addPair("Room");
    setPictures(QSize{1600, 1200});
    TPictureView* left = editor().leftView();
    TPictureView* right = editor().rightView();
    fWindow.action("actZoom100")->trigger();
    ASSERT_TRUE(fWindow.action("actLinkViews")->isChecked());

    left->horizontalScrollBar()->setValue(300);
    left->verticalScrollBar()->setValue(200);
    EXPECT_EQ(right->scrollPosition(), QPoint(300, 200));
    QWheelEvent wheel(QPointF(50, 60), right->viewport()->mapToGlobal(QPointF(50, 60)), {},
                      {0, 120}, Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(right->viewport(), &wheel);
    EXPECT_EQ(right->zoom(), 1.5);
    EXPECT_EQ(left->zoom(), 1.5);
    EXPECT_EQ(left->scrollPosition(), right->scrollPosition());
    EXPECT_EQ(left->picturePixel({50, 60}), right->picturePixel({50, 60}));

    fWindow.action("actLinkViews")->trigger();
    left->horizontalScrollBar()->setValue(0);
    fWindow.action("actZoomIn")->trigger(); // each view zooms on its own
    EXPECT_EQ(left->zoom(), 2);
    EXPECT_EQ(right->zoom(), 2);
    left->setZoom(1);
    EXPECT_EQ(right->zoom(), 2);
    EXPECT_NE(left->scrollPosition(), right->scrollPosition());

    // Linking again brings the right view to the left one's place.
    fWindow.action("actLinkViews")->trigger();
    EXPECT_EQ(right->zoom(), 1);
    EXPECT_EQ(right->scrollPosition(), left->scrollPosition());
    // And the choice is remembered.
    fWindow.action("actLinkViews")->trigger();
    EXPECT_FALSE(TEditorPreferences::Load().linkedViews);
}

// At every zoom a mark drawn, moved or resized lands on the picture pixels under the mouse,
// and its grips keep their size on screen.
TEST_F(MainWindow, MarksLandOnThePixelsUnderTheMouseAtEveryZoom) {
    addPair("Room");
    setPictures(QSize{1200, 900});
    TPictureView* view = editor().leftView();
    const struct {
        double zoom;
        QPoint scroll, from, to;
        Rect drawn;
    } cases[] = {
        {2, {100, 60}, {10, 20}, {91, 61}, {55, 40, 95, 60}},
        {0.5, {40, 0}, {10, 20}, {111, 71}, {100, 40, 302, 142}},
        {1, {7, 3}, {10, 20}, {50, 60}, {17, 23, 57, 63}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        view->setZoom(c.zoom);
        view->setScrollPosition(c.scroll);
        ASSERT_EQ(view->scrollPosition(), c.scroll);
        editor().addLeftDifferenceButton()->click();
        dragOnScreen(view, c.from, c.to);
        const int last = view->markCount() - 1;
        ASSERT_EQ(view->markRect(last), c.drawn);

        // Select it, move it by 20 screen pixels right, then pull its bottom-right grip,
        // taken 3 screen pixels off its corner, 10 screen pixels down.
        const QPoint inside = c.from + QPoint(5, 5);
        view->scene()->clearSelection();
        dragOnScreen(view, inside, inside);
        dragOnScreen(view, inside, inside + QPoint(20, 0));
        const int moved = qRound(20 / c.zoom);
        Rect expected = c.drawn;
        expected.Left += moved;
        expected.Right += moved;
        EXPECT_EQ(view->markRect(last), expected);
        const QPoint corner = view->mapFromScene(QPointF(expected.Right, expected.Bottom));
        dragOnScreen(view, corner + QPoint(3, 3), corner + QPoint(3, 13));
        expected.Bottom += qRound(10 / c.zoom);
        EXPECT_EQ(view->markRect(last), expected);
        EXPECT_EQ(editor().selectedPair()->differences().at(last), expected);
        EXPECT_EQ(editor().rightView()->markRect(last), expected);
    }
}

// Shift or Keep marking draws several marks in a row; Esc ends the marking mode.
TEST_F(MainWindow, SeveralMarksInARowUntilEsc) {
    addPair("Room");
    setPictures();
    TPictureView* left = editor().leftView();
    editor().addLeftDifferenceButton()->click();
    drag(left, {10, 10}, {30, 30}, Qt::ShiftModifier);
    drag(editor().rightView(), {40, 10}, {60, 30}, Qt::ShiftModifier);
    EXPECT_TRUE(left->isMarkingMode());
    EXPECT_TRUE(editor().addLeftDifferenceButton()->isChecked());
    drag(left, {70, 10}, {90, 30}); // without Shift: the last one
    EXPECT_FALSE(left->isMarkingMode());
    EXPECT_FALSE(editor().rightView()->isMarkingMode());
    expectMarks({{10, 10, 30, 30}, {40, 10, 60, 30}, {70, 10, 90, 30}});

    fWindow.action("actKeepMarking")->trigger();
    editor().addRightDifferenceButton()->click();
    for (int x : {100, 130, 160})
        drag(left, {x, 50}, {x + 20, 70});
    EXPECT_TRUE(left->isMarkingMode());
    EXPECT_EQ(left->markCount(), 6);
    // Esc midway through a box drops the box and the marking mode.
    mouse(left, QEvent::MouseButtonPress, {10, 100}, Qt::LeftButton);
    mouse(left, QEvent::MouseMove, {30, 120}, Qt::LeftButton);
    QTest::keyClick(editor().rightView(), Qt::Key_Escape);
    mouse(left, QEvent::MouseButtonRelease, {30, 120}, Qt::NoButton);
    EXPECT_FALSE(left->isMarkingMode());
    EXPECT_FALSE(editor().addRightDifferenceButton()->isChecked());
    EXPECT_EQ(left->markCount(), 6);
    // Each mark is a step of its own.
    fWindow.action("actUndo")->trigger();
    EXPECT_EQ(left->markCount(), 5);
}

// With marks selected in a view, Del deletes them and the arrows move them, 1 pixel or 10
// with Shift, each a step of the history; the pair list's Del still deletes the pair.
TEST_F(MainWindow, KeysDeleteAndMoveTheSelectedMarks) {
    addPair("Room");
    setPictures();
    drawBox(true, {10, 10}, {50, 40});
    drawBox(true, {100, 100}, {140, 130});
    drawBox(true, {200, 100}, {240, 130});
    TPictureView* right = editor().rightView();
    drag(right, {20, 20}, {20, 20});
    drag(right, {110, 110}, {110, 110}, Qt::ControlModifier);
    ASSERT_EQ(right->selectedMarks(), (std::vector<int>{0, 1}));
    QApplication::setActiveWindow(&fWindow);
    right->setFocus();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int dx, dy;
    } keys[] = {{Qt::Key_Right, {}, 1, 0},
                {Qt::Key_Left, {}, -1, 0},
                {Qt::Key_Down, Qt::ShiftModifier, 0, 10},
                {Qt::Key_Up, {}, 0, -1},
                {Qt::Key_Left, Qt::ShiftModifier, -10, 0}};
    int dx = 0, dy = 0;
    for (const auto& k : keys) {
        QTest::keyClick(right, k.key, k.modifiers);
        dx += k.dx;
        dy += k.dy;
    }
    expectMarks({{10 + dx, 10 + dy, 50 + dx, 40 + dy},
                 {100 + dx, 100 + dy, 140 + dx, 130 + dy},
                 {200, 100, 240, 130}});
    fWindow.action("actUndo")->trigger();
    fWindow.action("actUndo")->trigger();
    expectMarks({{10, 20, 50, 50}, {100, 110, 140, 140}, {200, 100, 240, 130}});

    drag(right, {20, 30}, {20, 30}); // the views were filled again: select anew
    QTest::keyClick(right, Qt::Key_Delete);
    expectMarks({{100, 110, 140, 140}, {200, 100, 240, 130}});
    EXPECT_EQ(editor().pairCount(), 1);
    fWindow.action("actUndo")->trigger();
    EXPECT_EQ(right->markCount(), 3);

    fPrompter->buttons = {QMessageBox::Cancel};
    editor().pairList()->setFocus();
    QTest::keyClick(editor().pairList(), Qt::Key_Delete);
    ASSERT_FALSE(fPrompter->asked().isEmpty());
    EXPECT_TRUE(fPrompter->asked().last().contains("Room"));
}

// Marks show as outlines the picture shows through, or darken it; the choice is remembered.
TEST_F(MainWindow, TheMarkStyleIsAViewChoice) {
    addPair("Room");
    setPictures();
    drawBox(true, {20, 20}, {120, 100});
    editor().leftView()->scene()->clearSelection();
    fWindow.action("actZoom100")->trigger();
    const auto shown = [&](QPoint pixel) {
        const QImage screen = editor().leftView()->viewport()->grab().toImage();
        return screen.pixelColor(editor().leftView()->mapFromScene(QPointF(pixel)));
    };
    // The picture is (200, 220, 240); by default the mark is an outline with a light tint.
    EXPECT_TRUE(fWindow.action("actMarkOutline")->isChecked());
    const QColor inside = shown({70, 60});
    EXPECT_GT(inside.red(), 200); // lighter than the picture, never darker
    EXPECT_GE(inside.green(), 220);
    const QColor edge = shown({20, 60});
    EXPECT_GT(edge.red(), edge.green() + 100);
    EXPECT_EQ(shown({150, 60}), QColor(200, 220, 240));

    // Darkening ANDs every channel with 128.
    fWindow.action("actMarkDarken")->trigger();
    EXPECT_EQ(shown({70, 60}), QColor(128, 128, 128));
    EXPECT_EQ(TEditorPreferences::Load().markStyle, MarkStyle::Darken);
    TfrmMain another;
    EXPECT_TRUE(another.action("actMarkDarken")->isChecked());
    EXPECT_FALSE(another.action("actMarkOutline")->isChecked());
}

// For root the web engine starts only with its sandbox off, and would otherwise end the whole
// program: Play says why instead, and the editor goes on; the designer opens without the game.
TEST_F(MainWindow, PlayWhereTheWebEngineCannotStartSaysWhy) {
    if (TPreviewEngine::canStart())
        GTEST_SKIP() << "the web engine can start here (not root, or its sandbox is off)";
    addPair("beach");
    setPictures();
    fWindow.action("actPlay")->trigger();
    EXPECT_EQ(fPrompter->asked(), QStringList{LangText(Text::PreviewAsRoot)});
    EXPECT_EQ(fWindow.preview(), nullptr);
    EXPECT_TRUE(fWindow.isVisible());
    // The designer opens without the game's screen, and says why in its place.
    bool opened = false;
    WhenModalShown<TfrmInterface>([&](TfrmInterface& designer) {
        opened = true;
        EXPECT_EQ(designer.screen().view(), nullptr);
        const auto* why = designer.findChild<QLabel*>("lblNoScreen");
        EXPECT_TRUE(why && why->text() == LangText(Text::DesignerAsRoot));
        designer.reject();
    });
    fWindow.action("actInterface")->trigger();
    EXPECT_TRUE(opened);
}
