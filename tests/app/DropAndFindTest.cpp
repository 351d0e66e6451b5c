/*
 * Drives the pair editor window through file drops and the difference finder. dropFiles sends the
 * drag-enter and drop events that a file manager would, and the DropAndFind fixture makes test
 * pictures from BusyScene and pairs whose right picture has Places painted on it, which gives the
 * finder three known spots. Tests run window actions by object name and, through trigger, wait for
 * any search to end by polling proposals().isFinding(). They then read the proposals kept for each
 * pair, the marks and outlines in both views, the undo text, and what the scripted prompter was
 * told, to check that each change is one step of the edit history and that refused input changes
 * nothing.
 */
#include "DetectFixtures.h"
#include "EditorFixture.h"
#include "editor/DifferenceMark.h"
#include "editor/ProjectCommands.h"
#include "editor/Proposals.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

using namespace quarmel;
using quarmel::test::drag;
using quarmel::test::marks;

namespace {

// Drops the files on the widget as a file manager does; false when the widget refuses them.
bool dropFiles(QWidget* widget, const QStringList& files) {
    // Each file becomes a local file URL, which is the form a file manager's drag carries.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    const QPoint at = widget->rect().center();
    // The enter event goes first: a widget that refuses it never gets the drop, just as in a real
    // drag.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    // A refused enter reports false without sending the drop at all.
    if (!enter.isAccepted())
        return false;
    // Uses the same point and the same action as the enter event.
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    // A drop that is refused with a message can still be accepted as an event;
    // RefusedDropsChangeNothing expects true for those.
    return drop.isAccepted();
}

// The proposals a view shows, in the order they were put on it.
std::vector<Rect> shownProposals(const TPictureView* view) {
    // Only TDifferenceMark items that are proposals are kept; marks already on the pair are
    // skipped.
    std::vector<Rect> rects;
    const QList<QGraphicsItem*> items = view->scene()->items(Qt::AscendingOrder);
    for (QGraphicsItem* item : items) {
        const auto* mark = dynamic_cast<const TDifferenceMark*>(item);
        if (mark && mark->isProposal())
            rects.push_back(mark->rect());
    }
    return rects;
}

// An empty file name leaves that side of the pair without a picture.
TDifferenceInfo pairOf(const QString& name, const QString& leftFile, const QString& rightFile) {
    TDifferenceInfo pair;
    pair.caption = name;
    pair.image1 = leftFile;
    pair.image2 = rightFile;
    return pair;
}

// Edges count as inside: {200, 30, 240, 60} lies inside {195, 25, 245, 65} and also inside itself.
bool inside(const Rect& inner, const Rect& outer) {
    return outer.Left <= inner.Left && outer.Top <= inner.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// Places painted on the right picture of the generated pair, in reading order.
const std::vector<Rect> Places = {{30, 20, 70, 50}, {200, 30, 240, 60}, {100, 150, 150, 190}};

// The marks a view outlines as on no difference: shown over the marks, taking no clicks.
std::vector<Rect> flaggedMarks(const TPictureView* view) {
    // The outlines are the marks that are neither proposals nor selectable; the selectable mark
    // with the same rectangle is a separate item.
    std::vector<Rect> rects;
    for (QGraphicsItem* item : view->scene()->items(Qt::AscendingOrder)) {
        const auto* mark = dynamic_cast<const TDifferenceMark*>(item);
        if (mark && !mark->isProposal() && !(mark->flags() & QGraphicsItem::ItemIsSelectable))
            rects.push_back(mark->rect());
    }
    return rects;
}

} // namespace

// The fixture for drop and finder tests, built on EditorTest, which provides the window, the
// prompter and the temporary folder.
class DropAndFind : public quarmel::test::EditorTest {
protected:
    // Creates the file's folder first, so names such as "photos/x.png" work.
    QString picture(const QString& name, QSize size = {320, 240}) {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        quarmel::test::BusyScene(size.width(), size.height()).save(file);
        return file;
    }
    // A pair whose right picture has Places painted on it.
    TDifferenceInfo generatedPair(const QString& name) {
        // Both pictures are 320×240, and only the right one has the three Places painted on it.
        TDifferenceInfo pair;
        pair.caption = name;
        pair.image1 = picture(name + "_1.png");
        pair.image2 = path(name + "_2.png");
        quarmel::test::Painted(quarmel::test::BusyScene(320, 240), Places).save(pair.image2);
        return pair;
    }
    // The captions in document order, for comparing the whole list at once.
    std::vector<QString> captions() {
        std::vector<QString> names;
        for (const TDifferenceInfo& pair : editor().document().pairs())
            names.push_back(pair.caption);
        return names;
    }
    // Runs an action without waiting, for tests that act while a search is still running.
    void press(const char* name) { fWindow.action(name)->trigger(); }
    // Runs the command, and waits for the search of differences it may start.
    void trigger(const char* name) {
        // An ASSERT in this void helper ends only the helper; the failure is still recorded for
        // the test.
        press(name);
        ASSERT_TRUE(searchEnds());
    }
    // Polls for up to 20 s until no search is running.
    bool searchEnds() {
        return QTest::qWaitFor([this] { return !editor().proposals().isFinding(); }, 20000);
    }
    // Proposals are kept per pair id, so the row is turned into its id first.
    std::vector<Rect> proposalsOf(int row) {
        return editor().proposals().proposals(editor().document().pairId(row));
    }
    // Null whenever no progress dialog is open.
    QProgressDialog* progress() { return fWindow.findChild<QProgressDialog*>("dlgFindProgress"); }
    QString undoText() { return fWindow.action("actUndo")->text(); }
    QWidget* pairList() { return editor().pairList()->viewport(); }
    TPictureView* left() { return editor().leftView(); }
    TPictureView* right() { return editor().rightView(); }
    std::vector<Rect> differences() { return editor().selectedPair()->differences(); }
};

TEST_F(DropAndFind, TwoPicturesMakeAPairNamedAfterTheirCommonPart) {
    // The files are dropped in reverse order, yet _1 still goes left and _2 right, and the caption
    // is their common part "beach".
    ASSERT_TRUE(dropFiles(pairList(), {picture("beach_2.png"), picture("beach_1.png")}));
    EXPECT_EQ(captions(), std::vector<QString>{"beach"});
    EXPECT_EQ(editor().selectedPair()->image1, path("beach_1.png"));
    EXPECT_EQ(editor().selectedPair()->image2, path("beach_2.png"));
    EXPECT_EQ(left()->fileName(), path("beach_1.png"));
    EXPECT_EQ(right()->fileName(), path("beach_2.png"));
    // The drop modifies the project and is one undoable step.
    EXPECT_TRUE(fWindow.projectCommands().isModified());
    EXPECT_EQ(undoText(), "Undo Add pair");

    // A name that exists is asked anew; cancelling the question adds nothing.
    fPrompter->names = {"Beach", "beach at noon"};
    ASSERT_TRUE(dropFiles(pairList(), {path("beach_1.png"), path("beach_2.png")}));
    EXPECT_EQ(captions(), (std::vector<QString>{"beach", "beach at noon"}));
    // Each hint ends with the refused name and "exists".
    EXPECT_EQ(fPrompter->nameHints.size(), 2);
    EXPECT_TRUE(fPrompter->nameHints.at(0).endsWith("|beach|exists"));
    EXPECT_TRUE(fPrompter->nameHints.at(1).endsWith("|Beach|exists"));
    // With no names left to give, this third drop adds no pair and brings no message.
    ASSERT_TRUE(dropFiles(pairList(), {path("beach_1.png"), path("beach_2.png")}));
    EXPECT_EQ(captions().size(), 2u);
    EXPECT_TRUE(fPrompter->messages.empty());
}

TEST_F(DropAndFind, AFolderMakesOnePairPerCoupleInNameOrderAsOneStep) {
    const QString folder = path("photos");
    // Two pairs, one with _1/_2 and one with _L/_R endings, two files with no partner, and a text
    // file.
    for (const char* name : {"pair10_1.png", "pair10_2.png", "pair9_L.jpg", "pair9_R.jpg",
                             "lonely_2.png", "zebra_a.png"})
        picture(QString("photos/") + name);
    quarmel::test::writeFile(path("photos/notes.txt"), "not a picture");
    // A pair that is already there, which the new pairs are added after.
    editor().setPairs({generatedPair("kept")});

    ASSERT_TRUE(dropFiles(pairList(), {folder}));
    // pair9 comes before pair10, so numbers in names are ordered by value rather than character by
    // character.
    EXPECT_EQ(captions(), (std::vector<QString>{"kept", "pair9", "pair10"}));
    // The last pair added becomes the current one.
    EXPECT_EQ(editor().currentPairIndex(), 2);
    EXPECT_EQ(left()->fileName(), path("photos/pair10_1.png"));
    // One information message lists the pictures that found no partner, one per line.
    ASSERT_EQ(fPrompter->messages.size(), 1u);
    EXPECT_EQ(fPrompter->messages[0].icon, QMessageBox::Information);
    EXPECT_TRUE(fPrompter->messages[0].text.contains("lonely_2.png\nzebra_a.png"))
        << fPrompter->messages[0].text.toStdString();
    EXPECT_EQ(undoText(), "Undo Add pairs");

    // Undo removes both added pairs in one step, and redo brings both back along with the
    // selection.
    trigger("actUndo");
    EXPECT_EQ(captions(), std::vector<QString>{"kept"});
    EXPECT_EQ(left()->fileName(), path("kept_1.png"));
    trigger("actRedo");
    EXPECT_EQ(captions(), (std::vector<QString>{"kept", "pair9", "pair10"}));
    EXPECT_EQ(editor().currentPairIndex(), 2);
}

TEST_F(DropAndFind, APictureDroppedOnAViewBecomesThatSidesPicture) {
    // No pair is selected, so the view refuses the drop.
    ASSERT_FALSE(dropFiles(left()->viewport(), {picture("one.png")})); // no pair to take it
    editor().setPairs({pairOf("Room", {}, {})});

    // The drop on the right view sets only image2.
    ASSERT_TRUE(dropFiles(right()->viewport(), {path("one.png")}));
    EXPECT_EQ(editor().selectedPair()->image2, path("one.png"));
    EXPECT_TRUE(editor().selectedPair()->image1.isEmpty());
    EXPECT_EQ(right()->fileName(), path("one.png"));
    EXPECT_EQ(undoText(), "Undo Set picture");
    EXPECT_EQ(UserSettings().leftImage, path("one.png")); // Set image starts there next
    // Undo empties the right side again.
    trigger("actUndo");
    EXPECT_TRUE(editor().selectedPair()->image2.isEmpty());
    EXPECT_TRUE(fPrompter->messages.empty());
}

// Whatever cannot be dropped is refused with a message saying why, and nothing changes.
TEST_F(DropAndFind, RefusedDropsChangeNothing) {
    picture("a.png");
    picture("b.png");
    picture("c.png");
    picture("emptyfolder/alone.png");
    quarmel::test::writeFile(path("notes.txt"), "text");
    quarmel::test::writeFile(path("fake.png.txt"), "text");
    editor().setPairs({generatedPair("Room")});
    const TDifferenceInfo before = *editor().selectedPair();

    // onList chooses between the pair list and the left view; says is the text the message must
    // contain.
    const struct {
        bool onList;
        QStringList files;
        const char* says;
    } cases[] = {
        {true, {path("a.png"), path("notes.txt")}, "Not a picture:\nnotes.txt"},
        {true, {path("a.png"), path("b.png"), path("c.png")}, "Drop two pictures"},
        {true, {path("a.png")}, "Drop two pictures"},
        {true, {path("emptyfolder")}, "pair up by their names"},
        {true, {path("missing"), path("a.png")}, "Not a picture:\nmissing"},
        {false, {path("a.png"), path("b.png")}, "Drop one picture"},
        {false, {path("fake.png.txt")}, "Not a picture:\nfake.png.txt"},
        {false, {path("emptyfolder")}, "Not a picture:\nemptyfolder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        fPrompter->messages.clear();
        // Every case is accepted as an event and then refused with a critical message.
        EXPECT_TRUE(dropFiles(c.onList ? pairList() : left()->viewport(), c.files));
        ASSERT_EQ(fPrompter->messages.size(), 1u);
        EXPECT_EQ(fPrompter->messages[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(fPrompter->messages[0].text.contains(c.says))
            << fPrompter->messages[0].text.toStdString();
        EXPECT_EQ(editor().pairCount(), 1);
        EXPECT_EQ(*editor().selectedPair(), before);
    }
    // No refused drop left anything to undo.
    EXPECT_FALSE(fWindow.action("actUndo")->isEnabled());

    // Dragged text or web addresses are no files: not taken at all.
    QMimeData text;
    // A web address is not a local file, so the drag-enter event is refused.
    text.setUrls({QUrl("https://example.com/a.png")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pairList(), &enter);
    // The drag-enter event is refused before any drop could happen.
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(DropAndFind, FoundDifferencesAreProposedAndAcceptingAllIsOneStep) {
    TDifferenceInfo pair = generatedPair("Garden");
    // A mark slightly larger than Places[0] {30, 20, 70, 50}, so the finder leaves that place out
    // and proposes only the other two.
    pair.addDifference({28, 18, 72, 52}); // the first place is marked already
    editor().setPairs({pair});
    EXPECT_FALSE(fWindow.action("actAcceptProposals")->isEnabled());

    // Runs the finder on the selected pair and waits for it to end.
    trigger("actFindDifferences");
    const std::vector<Rect> proposed = proposalsOf(0);
    ASSERT_EQ(proposed.size(), 2u);
    // Proposals come back in reading order, each containing its painted place.
    EXPECT_TRUE(inside(Places[1], proposed[0]));
    EXPECT_TRUE(inside(Places[2], proposed[1]));
    EXPECT_EQ(shownProposals(left()), proposed);
    EXPECT_EQ(shownProposals(right()), proposed);
    // Proposals are no differences of the pair yet: nothing to save or publish.
    EXPECT_EQ(differences(), pair.differences());
    EXPECT_FALSE(fWindow.projectCommands().isModified());
    EXPECT_FALSE(fWindow.action("actUndo")->isEnabled());
    EXPECT_TRUE(fWindow.action("actAcceptProposals")->isEnabled());

    // Finding again proposes the same, never what is marked.
    trigger("actFindDifferences");
    EXPECT_EQ(shownProposals(left()), proposed);

    // Accepting appends the proposals after the existing mark, as a single undo step.
    trigger("actAcceptProposals");
    // The expected marks are the existing mark first, then both proposals.
    const std::vector<Rect> all = {pair.differences()[0], proposed[0], proposed[1]};
    EXPECT_EQ(differences(), all);
    EXPECT_EQ(marks(left()), all);
    EXPECT_EQ(marks(right()), all);
    EXPECT_TRUE(shownProposals(left()).empty());
    EXPECT_FALSE(fWindow.action("actAcceptProposals")->isEnabled());
    EXPECT_TRUE(fWindow.projectCommands().isModified());
    EXPECT_EQ(undoText(), "Undo Accept differences");

    trigger("actUndo");
    EXPECT_EQ(differences(), pair.differences());
    EXPECT_EQ(marks(right()), pair.differences());
    trigger("actRedo");
    EXPECT_EQ(differences(), all);

    // Nothing new left to find.
    trigger("actFindDifferences");
    // The third search finds only marked places and says so.
    ASSERT_EQ(fPrompter->messages.size(), 1u);
    EXPECT_EQ(fPrompter->messages[0].text, "No new differences were found.");
}

TEST_F(DropAndFind, EachProposalIsAcceptedRejectedOrAdjustedOnItsOwn) {
    editor().setPairs({generatedPair("Garden")});
    trigger("actFindDifferences");
    const PairId item = editor().document().pairId(0);
    // Three proposals, one for each painted place.
    std::vector<Rect> proposed = editor().proposals().proposals(item);
    ASSERT_EQ(proposed.size(), 3u);

    // Moving one on the left moves its twin on the right.
    const Rect first = proposed[0];
    // The centre of the first proposal in scene coordinates; dragging from there moves the
    // proposal by (5, 3).
    const QPoint inFirst((first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2);
    // Dragging inside a proposal on the left moves it by the same offset as the drag.
    drag(left(), inFirst, inFirst + QPoint(5, 3));
    const Rect moved{first.Left + 5, first.Top + 3, first.Right + 5, first.Bottom + 3};
    EXPECT_EQ(shownProposals(right()).at(0), moved);
    EXPECT_TRUE(editor().selectedPair()->differences().empty());

    // Selected and Enter: accepted as it was adjusted, one step.
    ASSERT_EQ(editor().proposals().selected(*left()), std::vector<int>{0});
    // Focus goes to the left view so that it receives the Return key.
    left()->setFocus();
    QTest::keyClick(left(), Qt::Key_Return);
    EXPECT_EQ(differences(), std::vector<Rect>{moved});
    EXPECT_EQ(shownProposals(right()), (std::vector<Rect>{proposed[1], proposed[2]}));
    EXPECT_EQ(undoText(), "Undo Accept differences");

    // Selected and Del: gone, the pair unchanged.
    editor().proposals().select(*right(), 0);
    // proposed[1] is the selected one and is removed, while the pair keeps only the accepted mark.
    QTest::keyClick(right(), Qt::Key_Delete);
    EXPECT_EQ(differences(), std::vector<Rect>{moved});
    EXPECT_EQ(editor().proposals().proposals(item), std::vector<Rect>{proposed[2]});

    // The context menu of the last one accepts it.
    QTimer::singleShot(0, [] {
        // Queued before the menu event, so it runs once the menu is up and then picks its accept
        // action.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        menu->findChild<QAction*>("actAcceptProposal")->trigger();
        menu->close();
    });
    // The centre of proposed[2], the last proposal left.
    const Rect last = proposed[2];
    const QPoint inLast((last.Left + last.Right) / 2, (last.Top + last.Bottom) / 2);
    // Scene coordinates are mapped to view coordinates for the menu event.
    const QPoint at = left()->mapFromScene(QPointF(inLast));
    // The menu event carries the point relative to the viewport and its global position.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, left()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(left()->viewport(), &menuEvent);
    // Lets the queued lambda and the menu's action run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(differences(), (std::vector<Rect>{moved, proposed[2]}));
    EXPECT_TRUE(shownProposals(left()).empty());

    // Two undos, one for the Return key and one for the menu; a deleted proposal left no step
    // behind.
    trigger("actUndo");
    trigger("actUndo");
    EXPECT_TRUE(differences().empty());

    // A proposal still selected when the window closes goes quietly.
    trigger("actFindDifferences");
    // The test ends with a proposal still selected, so the window closes with it in place.
    editor().proposals().select(*left(), 0);
}

TEST_F(DropAndFind, FindingInAllPairsReportsTheFailuresTogether) {
    // Garden and Park can be searched, Uneven has pictures of different sizes, and Half has only
    // one picture.
    editor().setPairs({generatedPair("Garden"),
                       pairOf("Uneven", picture("small.png", {100, 80}), picture("large.png")),
                       pairOf("Half", picture("only.png"), {}), generatedPair("Park")});
    // Uneven is selected, so a single search meets its size mismatch.
    editor().selectPair(1);

    // One pair: the detector's own reason.
    trigger("actFindDifferences");
    // The message passes on the detector's own reason.
    ASSERT_EQ(fPrompter->messages.size(), 1u);
    EXPECT_TRUE(fPrompter->messages[0].text.contains("differ in size"));

    fPrompter->messages.clear();
    // Searching all pairs gathers the failures into one message, naming each pair by its caption.
    trigger("actFindAllDifferences");
    ASSERT_EQ(fPrompter->messages.size(), 1u);
    EXPECT_TRUE(fPrompter->messages[0].text.contains("Pair \"Uneven\": The two pictures differ"))
        << fPrompter->messages[0].text.toStdString();
    // Half is left out of the message: a pair with one picture is skipped without a word.
    EXPECT_FALSE(fPrompter->messages[0].text.contains("Half"));
    EXPECT_EQ(proposalsOf(0).size(), 3u);
    EXPECT_EQ(proposalsOf(3).size(), 3u);
    // The selected pair is Uneven, which got no proposals, so the views show none.
    EXPECT_TRUE(shownProposals(left()).empty());

    // Each pair shows its own; a new picture drops them.
    editor().selectPair(3);
    // Selecting Park shows its three proposals.
    EXPECT_EQ(shownProposals(right()).size(), 3u);
    // The new left picture is Park's own right picture; any new picture drops that pair's
    // proposals.
    fPrompter->files = {path("Park_2.png")};
    trigger("actSetLeftImage");
    // Setting the picture clears the proposals both in the view and in storage.
    EXPECT_TRUE(shownProposals(right()).empty());
    EXPECT_TRUE(proposalsOf(3).empty());
}

// Checking the pairs proposes the places their marks leave out and outlines the marks on no
// difference; the pairs with either need a look until the user has seen to them.
TEST_F(DropAndFind, CheckingProposesUnmarkedPlacesAndOutlinesEmptyMarks) {
    // A mark over a spot where nothing was painted.
    const Rect onNothing{250, 150, 290, 190};
    TDifferenceInfo partly = generatedPair("Garden");
    // This mark covers Places[0], so only Places[1] and Places[2] are left unmarked.
    partly.addDifference({28, 18, 72, 52});
    partly.addDifference(onNothing);
    TDifferenceInfo complete = generatedPair("Park");
    for (const Rect& place : Places)
        complete.addDifference(place);
    editor().setPairs({partly, complete});
    // Garden is selected so that its proposals and outlines show in the views.
    editor().selectPair(0);
    TProposals& proposals = editor().proposals();
    const PairId garden = editor().document().pairId(0);

    // Checking the pairs proposes unmarked places and outlines empty marks, without any message.
    trigger("actCheckPairs");
    const std::vector<Rect> proposed = proposalsOf(0);
    ASSERT_EQ(proposed.size(), 2u);
    EXPECT_TRUE(inside(Places[1], proposed[0]));
    EXPECT_TRUE(inside(Places[2], proposed[1]));
    EXPECT_TRUE(proposalsOf(1).empty());
    EXPECT_EQ(shownProposals(left()), proposed);
    // The empty mark is outlined on both sides.
    EXPECT_EQ(flaggedMarks(left()), std::vector<Rect>{onNothing});
    EXPECT_EQ(flaggedMarks(right()), std::vector<Rect>{onNothing});
    // Garden needs a look, while Park, with every place marked, does not.
    EXPECT_TRUE(proposals.needsLook(garden));
    EXPECT_FALSE(proposals.needsLook(editor().document().pairId(1)));
    EXPECT_TRUE(fPrompter->messages.empty());

    // Accepting the places and deleting the empty mark leave nothing to look at.
    trigger("actAcceptProposals");
    // Accepting the proposals is not enough, because the empty mark still remains.
    EXPECT_TRUE(proposals.needsLook(garden)) << "the empty mark is still there";
    // Selects only the selectable copy of the empty mark; its non-selectable outline has the same
    // rectangle.
    left()->scene()->clearSelection();
    // Among the items in the left scene, only the mark with the empty mark's rectangle that can be
    // selected is picked.
    for (QGraphicsItem* item : left()->scene()->items()) {
        const auto* mark = dynamic_cast<const TDifferenceMark*>(item);
        if (mark && mark->rect() == onNothing && (mark->flags() & QGraphicsItem::ItemIsSelectable))
            item->setSelected(true);
    }
    // Deleting it leaves Places[0]'s mark plus the two accepted ones, so three marks.
    trigger("actDeleteLeftDif");
    EXPECT_EQ(differences().size(), 3u);
    EXPECT_TRUE(flaggedMarks(left()).empty());
    EXPECT_FALSE(proposals.needsLook(garden));

    // Checking again compares the edited pair only, and finds every difference marked.
    const int compared = proposals.checker().compared();
    // The second check compares only Garden, the pair edited since the first check, so the count
    // rises by one.
    trigger("actCheckPairs");
    // One more comparison than before the second check.
    EXPECT_EQ(proposals.checker().compared(), compared + 1);
    ASSERT_EQ(fPrompter->messages.size(), 1u);
    EXPECT_EQ(fPrompter->messages[0].text, "Every difference is marked.");
}

// Undoing an edit of the marks shows the marks as they were on the pictures already shown,
// reading neither picture again; another pair's pictures are read.
TEST_F(DropAndFind, UndoingAMarkReadsNoPictureAgain) {
    // Two pairs, so that selecting the second one later shows what a real read looks like.
    editor().setPairs({generatedPair("Park"), generatedPair("Garden")});
    // Counts each time the left view shows a whole picture it has read.
    QSignalSpy reads(left(), &TPictureView::wholePictureShown);
    // The button starts drawing a mark, and the drag draws it; the right view gets a copy.
    editor().addLeftDifferenceButton()->click();
    drag(left(), {10, 10}, {60, 40});
    ASSERT_EQ(marks(right()).size(), 1u);
    trigger("actUndo");
    EXPECT_TRUE(marks(left()).empty());
    EXPECT_TRUE(marks(right()).empty());
    // Undo redrew the marks without any read.
    EXPECT_EQ(reads.count(), 0);
    editor().selectPair(1);
    EXPECT_EQ(left()->fileName(), path("Garden_1.png"));
    // Another pair's picture is read exactly once.
    EXPECT_EQ(reads.count(), 1);
}

// Stopping keeps the proposals that came before and finds no more; accepting them is still one
// step of the edit history.
TEST_F(DropAndFind, AllPairsShowProgressAndStoppingKeepsWhatCame) {
    // Two large equal pictures take the worker a while.
    QImage large(6000, 4000, QImage::Format_RGB32);
    // Two equal pictures of 6000×4000 take the worker long enough to act while it runs.
    large.fill(QColor(40, 90, 160));
    large.save(path("slow.png"));
    // The slow pair sits between the two generated pairs, so the search can be stopped after the
    // first one.
    editor().setPairs({generatedPair("Garden"), pairOf("Slow", path("slow.png"), path("slow.png")),
                       generatedPair("Park")});
    editor().selectPair(0);
    // press rather than trigger, since the test must act while the search runs.
    press("actFindAllDifferences");
    // The search must be running when press returns, with the progress dialog already open.
    ASSERT_TRUE(editor().proposals().isFinding());
    ASSERT_TRUE(progress());
    // The label counts pairs from 1, out of the 3 pairs of the project.
    EXPECT_EQ(progress()->labelText(), "Finding differences: pair 1 of 3");
    EXPECT_EQ(progress()->maximum(), 3);
    EXPECT_FALSE(fWindow.action("actFindDifferences")->isEnabled());
    EXPECT_FALSE(fWindow.action("actFindAllDifferences")->isEnabled());

    // The first pair's proposals show while the worker is on the second.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !proposalsOf(0).empty() && progress()->value() == 1; }, 20000));
    // The three proposals that arrived for the first pair before the stop.
    const std::vector<Rect> came = proposalsOf(0);
    EXPECT_EQ(came.size(), 3u);
    EXPECT_EQ(progress()->labelText(), "Finding differences: pair 2 of 3");
    EXPECT_TRUE(fWindow.action("actAcceptProposals")->isEnabled());

    // The progress dialog's only push button is its cancel button, which stops the search.
    progress()->findChild<QPushButton*>()->click();
    ASSERT_TRUE(searchEnds());
    EXPECT_EQ(proposalsOf(0).size(), 3u);
    EXPECT_TRUE(proposalsOf(2).empty());
    // Stopping the search shows no message.
    EXPECT_TRUE(fPrompter->messages.empty()); // a stopped search says nothing of what it missed
    // Waits with qWaitFor's default timeout for the progress dialog to go away.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !progress(); }));
    EXPECT_TRUE(fWindow.action("actFindAllDifferences")->isEnabled());

    // Garden is still selected, so its three proposals are the ones accepted, in one step.
    trigger("actAcceptProposals");
    EXPECT_EQ(differences(), came);
    EXPECT_EQ(undoText(), "Undo Accept differences");
    trigger("actUndo");
    EXPECT_TRUE(differences().empty());
    EXPECT_FALSE(fWindow.action("actUndo")->isEnabled());
}

// Whatever changes the pair while it is searched, the search brings it nothing, and says
// nothing of it.
TEST_F(DropAndFind, APairChangedWhileSearchedGetsNoProposals) {
    // Three ways of changing the pair while it is searched: a new picture, a new mark, and undoing
    // the pair's addition.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"new picture",
         [this] {
             // The chooser hands over one of Garden's own files as its new left picture.
             fPrompter->files = {path("Garden_2.png")};
             press("actSetLeftImage");
         }},
        {"new mark",
         [this] {
             // The button starts a new mark, and the drag below draws it on Garden's left picture.
             editor().addLeftDifferenceButton()->click();
             drag(left(), {5, 5}, {40, 30});
         }},
        {"pair removed", [this] { press("actUndo"); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // Adding Garden after Park makes it the selected pair and an undoable step, which the
        // "pair removed" change undoes.
        editor().setPairs({generatedPair("Park")});
        // Garden is added as a separate step after Park, so undo removes only Garden.
        editor().addPairs({generatedPair("Garden")});
        ASSERT_EQ(editor().selectedPair()->caption, "Garden");
        fPrompter->messages.clear();
        // press, not trigger, so the change happens while the search is still running.
        press("actFindDifferences");
        ASSERT_TRUE(editor().proposals().isFinding());
        // The change is made while the search runs.
        c.change();
        ASSERT_TRUE(searchEnds());
        // No pair that is left has proposals, whichever change was made.
        for (int row = 0; row < editor().pairCount(); ++row)
            EXPECT_TRUE(proposalsOf(row).empty()) << row;
        EXPECT_TRUE(fPrompter->messages.empty());
    }
}
