#include "editor/MainWindow.h"

#include "DialogDriver.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "designer/InterfaceDialog.h"
#include "editor/PictureView.h"
#include "model/ProjectFile.h"
#include "settings/User.h"
#include "wizard/PublishWizard.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace quarmel;
using quarmel::test::TPrompterScope;

namespace {

void mouse(TPictureView* view, QEvent::Type type, QPoint picturePoint, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = {}) {
    const QPointF at = view->viewportTransform().map(QPointF(picturePoint));
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                      modifiers);
    QApplication::sendEvent(view->viewport(), &event);
}

// A left-button drag between two picture pixels, in steps.
void drag(TPictureView* view, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
    mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
    for (int step = 1; step <= 4; ++step)
        mouse(view, QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton, modifiers);
    mouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
}

std::vector<Rect> marks(const TPictureView* view) {
    std::vector<Rect> rects;
    for (int i = 0; i < view->markCount(); ++i)
        rects.push_back(view->markRect(i));
    return rects;
}

} // namespace

class MainWindow : public quarmel::test::TempFolderTest {
protected:
    void SetUp() override {
        UserSettings() = TUser(path("UserConfig"));
        fWindow.resize(1000, 700);
        fWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fWindow));
    }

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
    void setPictures() {
        fPrompter->files = {picture("left.png"), picture("right.png", {500, 320})};
        fWindow.action("actSetLeftImage")->trigger();
        fWindow.action("actSetRightImage")->trigger();
    }
    // Draws a box on one view, as the user does: press Add difference, then drag.
    void drawBox(bool left, QPoint from, QPoint to) {
        QToolButton* button =
            left ? fWindow.addLeftDifferenceButton() : fWindow.addRightDifferenceButton();
        button->click();
        drag(left ? fWindow.leftView() : fWindow.rightView(), from, to);
    }
    // The correspondence of the marks on both views and the pair's rectangles.
    void expectMarks(const std::vector<Rect>& expected) {
        EXPECT_EQ(marks(fWindow.leftView()), expected);
        EXPECT_EQ(marks(fWindow.rightView()), expected);
        ASSERT_TRUE(fWindow.selectedPair());
        EXPECT_EQ(fWindow.selectedPair()->differences(), expected);
    }

    TPrompterScope fPrompter;
    TfrmMain fWindow;
};

TEST_F(MainWindow, StartsWithANewProject) {
    EXPECT_EQ(fWindow.windowTitle(), "Quarmel-New game");
    EXPECT_FALSE(enabled("actSaveProject"));
    EXPECT_FALSE(enabled("actSaveProjectAs"));
    EXPECT_FALSE(enabled("actBuild"));
    EXPECT_TRUE(fWindow.startPanel()->isVisible());
    EXPECT_TRUE(enabled("actAddPair"));
    EXPECT_EQ(UserSettings().ApplicationName, "New game");
    EXPECT_FALSE(UserSettings().packageName.isEmpty());
}

TEST_F(MainWindow, PairNamesAreUniqueIgnoringTheCaseOfAToZ) {
    addPair("Beach");
    EXPECT_TRUE(fWindow.isChanged());
    EXPECT_FALSE(fWindow.startPanel()->isVisible());
    fPrompter->names = {"BEACH", "beach", QString::fromUtf8("Beach\xC3\xA9")};
    fWindow.action("actAddPair")->trigger();
    EXPECT_EQ(fPrompter->nameHints.mid(1),
              (QStringList{"Name of pair||new", "Name of pair||exists", "Name of pair||exists"}));
    ASSERT_EQ(fWindow.pairList()->count(), 2);
    EXPECT_EQ(fWindow.selectedPair()->caption, QString::fromUtf8("Beach\xC3\xA9"));

    // Confirming a pair's own name counts as taken; cancelling keeps the name.
    fPrompter->nameHints.clear();
    fPrompter->names = {QString::fromUtf8("BEACH\xC3\xA9")};
    fWindow.action("actRenamePair")->trigger();
    EXPECT_EQ(
        fPrompter->nameHints,
        (QStringList{QString::fromUtf8("Name of pair|Beach\xC3\xA9|new"), "Name of pair||exists"}));
    EXPECT_EQ(fWindow.pairList()->item(1)->text(), QString::fromUtf8("Beach\xC3\xA9"));
    fPrompter->names = {"Forest"};
    fWindow.action("actRenamePair")->trigger();
    EXPECT_EQ(fWindow.selectedPair()->caption, "Forest");
    EXPECT_EQ(fWindow.pairList()->item(1)->text(), "Forest");
}

TEST_F(MainWindow, DeletingPairsShowsTheNextAndEmptiesAtTheEnd) {
    addPair("One");
    setPictures();
    drawBox(true, {10, 10}, {50, 40});
    addPair("Two");
    fWindow.pairList()->setCurrentRow(1);
    fPrompter->buttons = {QMessageBox::Cancel};
    fWindow.action("actDeletePair")->trigger();
    EXPECT_EQ(fWindow.pairList()->count(), 2);
    EXPECT_TRUE(fPrompter->asked().last().contains("Two"));

    fPrompter->buttons = {QMessageBox::Ok};
    fWindow.action("actDeletePair")->trigger();
    ASSERT_EQ(fWindow.pairList()->count(), 1);
    EXPECT_EQ(fWindow.selectedPair()->caption, "One");
    EXPECT_TRUE(fWindow.leftView()->hasPicture());
    expectMarks({{10, 10, 50, 40}});

    fPrompter->buttons = {QMessageBox::Ok};
    fWindow.action("actDeletePair")->trigger();
    EXPECT_EQ(fWindow.leftView()->markCount(), 0);
    EXPECT_FALSE(fWindow.leftView()->hasPicture());
    EXPECT_TRUE(fWindow.startPanel()->isVisible());
    EXPECT_FALSE(fWindow.isChanged());
    EXPECT_FALSE(enabled("actSaveProject"));
}

TEST_F(MainWindow, MarksStayTwinsThroughDrawMoveResizeAndDelete) {
    addPair("Room");
    EXPECT_FALSE(fWindow.addLeftDifferenceButton()->isEnabled());
    setPictures();
    ASSERT_TRUE(fWindow.addLeftDifferenceButton()->isEnabled());

    drawBox(false, {120, 80}, {20, 30}); // drawn right to left on the right view
    EXPECT_FALSE(fWindow.addRightDifferenceButton()->isChecked());
    EXPECT_FALSE(fWindow.leftView()->isMarkingMode());
    EXPECT_FALSE(fWindow.rightView()->isMarkingMode());
    drawBox(true, {200, 100}, {200, 100}); // a click takes the last size of that view: 63
    drawBox(true, {300, 200}, {340, 260});
    expectMarks({{120, 80, 20, 30}, {200, 100, 263, 163}, {300, 200, 340, 260}});

    // Select the first on the left and delete it: the others close up on both sides.
    drag(fWindow.leftView(), {60, 50}, {60, 50});
    EXPECT_EQ(fWindow.leftView()->selectedMarks(), std::vector<int>{0});
    ASSERT_TRUE(enabled("actDeleteLeftDif"));
    fWindow.action("actDeleteLeftDif")->trigger();
    expectMarks({{200, 100, 263, 163}, {300, 200, 340, 260}});

    // Move the new first mark on the right: its twin and the pair follow.
    drag(fWindow.rightView(), {230, 130}, {240, 120});
    expectMarks({{210, 90, 273, 153}, {300, 200, 340, 260}});
    // Resize it by its bottom-right grip.
    drag(fWindow.rightView(), {273, 153}, {283, 173});
    expectMarks({{210, 90, 283, 173}, {300, 200, 340, 260}});

    // Two selected on one side go together with their twins.
    drag(fWindow.rightView(), {320, 230}, {320, 230}, Qt::ControlModifier);
    EXPECT_EQ(fWindow.rightView()->selectedMarks(), (std::vector<int>{0, 1}));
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
    EXPECT_EQ(fWindow.selectedPair()->image1, path("other.png"));

    fWindow.action("actSaveProject")->setEnabled(false);
    fWindow.action("actSetRightImage")->trigger(); // cancelled
    EXPECT_TRUE(fWindow.isChanged());
}

TEST_F(MainWindow, ClearingAPictureKeepsTheDifferences) {
    addPair("Room");
    setPictures();
    drawBox(true, {10, 10}, {60, 60});
    fWindow.action("actClearLeftImage")->trigger();
    EXPECT_TRUE(fWindow.selectedPair()->image1.isEmpty());
    EXPECT_FALSE(fWindow.leftView()->hasPicture());
    EXPECT_FALSE(fWindow.addLeftDifferenceButton()->isEnabled());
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
    EXPECT_EQ(fWindow.selectedPair()->image1, path("left.png"));
    EXPECT_EQ(fWindow.leftView()->fileName(), path("left.png"));
}

TEST_F(MainWindow, SaveLoadAndTheTitle) {
    addPair("Room");
    setPictures();
    drawBox(true, {10, 20}, {110, 70});
    fPrompter->files = {path("game.xml")};
    fWindow.action("actSaveProject")->trigger();
    EXPECT_FALSE(fWindow.isChanged());
    EXPECT_EQ(fWindow.projectPath(), path("game.xml"));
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
    EXPECT_TRUE(fWindow.isChanged());

    // Rename changes only the name in the saved file and the title.
    fPrompter->names = {"Holiday"};
    fWindow.action("actRenameProject")->trigger();
    EXPECT_EQ(fWindow.windowTitle(), "Quarmel-Holiday");
    EXPECT_EQ(ReadProjectFile(path("game.xml")).settings.ApplicationName, "Holiday");
    EXPECT_EQ(ReadProjectFile(path("game.xml")).pairs.size(), 1u);

    // Loading over unsaved changes asks first; No drops them.
    fPrompter->buttons = {QMessageBox::No};
    fPrompter->files = {path("game.xml")};
    fWindow.action("actLoadProject")->trigger();
    EXPECT_TRUE(fPrompter->asked().last().contains("game.xml"));
    ASSERT_EQ(fWindow.pairList()->count(), 1);
    EXPECT_EQ(fWindow.selectedPair()->caption, "Room");
    expectMarks({{10, 20, 110, 70}});
    EXPECT_FALSE(fWindow.isChanged());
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
    };
    for (const auto& c : cases) {
        addPair("Pending");
        fPrompter->messages.clear();
        fPrompter->buttons = {c.answer};
        fWindow.action(c.command)->trigger();
        ASSERT_EQ(fPrompter->asked().size(), 1) << c.command;
        EXPECT_TRUE(fPrompter->asked().first().contains("New game")) << c.command;
        EXPECT_EQ(fWindow.pairList()->count() == 0, c.replaced) << c.command;
        fWindow.pairList()->clear();
    }
}

TEST_F(MainWindow, ClosingAsksAndSavesTheSettings) {
    addPair("Pending");
    fPrompter->buttons = {QMessageBox::Cancel};
    EXPECT_FALSE(fWindow.close());
    EXPECT_TRUE(fWindow.isVisible());

    // Yes, then a cancelled save dialog: the window closes without saving the project.
    QFile::remove(UserSettings().fileName());
    fPrompter->buttons = {QMessageBox::Yes};
    EXPECT_TRUE(fWindow.close());
    EXPECT_TRUE(QFile::exists(UserSettings().fileName()));
}

TEST_F(MainWindow, BothHalvesKeepEqualWidths) {
    for (int width : {900, 1001, 1337}) {
        fWindow.resize(width, 700);
        QApplication::processEvents();
        EXPECT_LE(std::abs(fWindow.leftView()->parentWidget()->width() -
                           fWindow.rightView()->parentWidget()->width()),
                  1)
            << width;
    }
}

TEST_F(MainWindow, TheDemoOpensWithItsMarks) {
    auto* link = fWindow.findChild<QLabel*>("lnkOpenDemo");
    ASSERT_TRUE(link);
    emit link->linkActivated("#");
    ASSERT_GE(fWindow.pairList()->count(), 3);
    EXPECT_FALSE(fWindow.isChanged());
    EXPECT_FALSE(fWindow.startPanel()->isVisible());
    EXPECT_TRUE(fWindow.leftView()->hasPicture());
    EXPECT_TRUE(fWindow.rightView()->hasPicture());
    const TDifferenceInfo* shown = fWindow.selectedPair();
    ASSERT_TRUE(shown);
    EXPECT_GE(shown->differenceCount(), 5);
    expectMarks(shown->differences());
    EXPECT_TRUE(fWindow.addLeftDifferenceButton()->isEnabled());
    EXPECT_TRUE(enabled("actBuild"));
}

TEST_F(MainWindow, BuildAndConfigOpenTheirDialogs) {
    addPair("Room");
    setPictures();
    drawBox(true, {10, 10}, {50, 40});
    bool built = false;
    WhenModalShown<TfrmPublish>([&](TfrmPublish& wizard) {
        built = wizard.publisher() != nullptr;
        UserSettings().ApplicationName = "Named in the wizard";
        wizard.reject();
    });
    fWindow.action("actBuild")->trigger();
    EXPECT_TRUE(built);
    EXPECT_EQ(fWindow.windowTitle(), "Quarmel-Named in the wizard");

    const int totalTime = UserSettings().totalTime;
    WhenModalShown<TfrmInterface>([](TfrmInterface& designer) { designer.reject(); });
    fWindow.action("actInterface")->trigger();
    EXPECT_EQ(UserSettings().totalTime, totalTime);
}

TEST_F(MainWindow, EveryEditCanBeUndoneAndRedone) {
    QAction* undo = fWindow.action("actUndo");
    QAction* redo = fWindow.action("actRedo");
    addPair("Room");
    setPictures();
    drawBox(true, {10, 10}, {50, 40});
    drag(fWindow.leftView(), {20, 20}, {20, 20}); // select it
    drag(fWindow.leftView(), {20, 20}, {30, 25}); // and move it by (10, 5) in steps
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
    fWindow.pairList()->setCurrentRow(0);
    fPrompter->buttons = {QMessageBox::Ok};
    fWindow.action("actDeletePair")->trigger();
    ASSERT_EQ(fWindow.pairList()->count(), 1);

    undo->trigger(); // the deleted pair comes back in its place, with its pictures and marks
    ASSERT_EQ(fWindow.pairList()->count(), 2);
    EXPECT_EQ(fWindow.pairList()->item(0)->text(), "Kitchen");
    EXPECT_EQ(fWindow.selectedPair()->caption, "Kitchen");
    EXPECT_TRUE(fWindow.leftView()->hasPicture());
    expectMarks({{10, 10, 50, 40}});
    undo->trigger(); // the second pair
    undo->trigger(); // the new name
    EXPECT_EQ(fWindow.pairList()->count(), 1);
    EXPECT_EQ(fWindow.pairList()->item(0)->text(), "Room");
    EXPECT_EQ(fWindow.selectedPair()->caption, "Room");

    // A new project starts a new history.
    fPrompter->buttons = {QMessageBox::No};
    fWindow.action("actNewProject")->trigger();
    EXPECT_FALSE(undo->isEnabled());
}
