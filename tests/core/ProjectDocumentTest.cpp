/*
 * Tests ProjectDocument through the edit commands pushed on its undo stack. Each test checks that
 * a PairListModel built on the same document shows every step, undoes and redoes. The tests cover
 * stable pair identities across deletes and redos, how saving and undoing move the modified flag,
 * and that a snapshot keeps its own copy of the pairs.
 */
#include "document/ProjectDocument.h"

#include "TestSupport.h"
#include "document/AddPairsCommand.h"
#include "document/ChangePairCommand.h"
#include "document/ChangeSettingsCommand.h"
#include "document/DeletePairCommand.h"
#include "document/PairListModel.h"

using namespace quarmel;

namespace {

// A pair with only its caption set, so tests can tell pairs apart by what the list displays.
TDifferenceInfo named(const QString& caption) {
    TDifferenceInfo pair;
    pair.caption = caption;
    return pair;
}

// Reads captions through DisplayRole, so comparisons check what the model shows rather than the
// document directly.
QStringList captions(const PairListModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.data(model.index(row), Qt::DisplayRole).toString();
    return names;
}

} // namespace

class Document : public quarmel::test::TempFolderTest {
protected:
    // Every test starts from two pairs, A and B, with the other reset arguments left empty.
    void SetUp() override { fDocument.reset({}, {}, {named("A"), named("B")}, {}); }
    QUndoStack& history() { return fDocument.undoStack(); }

    ProjectDocument fDocument;
    // Declared after fDocument so that it is constructed once the document it refers to exists.
    PairListModel fModel{fDocument};
};

TEST_F(Document, EveryEditIsAStepTheListFollows) {
    // Adding at row 2 gives A, B, C, D. Deleting row 0 leaves B, C, D. The change then marks B,
    // which is now row 0.
    history().push(new AddPairsCommand(fDocument, 2, {named("C"), named("D")}));
    history().push(new DeletePairCommand(fDocument, 0));
    TDifferenceInfo marked = fDocument.pair(0);
    marked.addDifference({1, 2, 30, 40});
    history().push(new ChangePairCommand(fDocument, 0, marked, EditId::AddDifference));
    EXPECT_EQ(captions(fModel), QStringList({"B", "C", "D"}));
    EXPECT_EQ(fModel.data(fModel.index(0), PairListModel::DifferenceCountRole).toInt(), 1);
    EXPECT_TRUE(fDocument.isModified());
    EXPECT_EQ(history().undoText(), "Add difference");

    history().undo();
    EXPECT_EQ(fDocument.pair(0).differenceCount(), 0);
    history().undo();
    EXPECT_EQ(captions(fModel), QStringList({"A", "B", "C", "D"}));
    history().undo();
    EXPECT_EQ(captions(fModel), QStringList({"A", "B"}));
    // Three undos return to the reset state, so the document is no longer modified.
    EXPECT_FALSE(fDocument.isModified());
    history().redo();
    history().redo();
    history().redo();
    EXPECT_EQ(captions(fModel), QStringList({"B", "C", "D"}));
    EXPECT_EQ(fDocument.pair(0).differences(), marked.differences());
}

TEST_F(Document, APairKeepsItsIdentityWhereverItMoves) {
    const PairId b = fDocument.pairId(1);
    EXPECT_NE(fDocument.pairId(0), b);
    history().push(new DeletePairCommand(fDocument, 0));
    // Deleting A moves B to row 0, and undoing puts it back at row 1 with the same id.
    EXPECT_EQ(fDocument.rowOf(b), 0);
    history().undo();
    EXPECT_EQ(fDocument.rowOf(b), 1);
    history().push(new AddPairsCommand(fDocument, 0, {named("New")}));
    const PairId added = fDocument.pairId(0);
    history().undo();
    // rowOf gives -1 for a pair that is not in the document.
    EXPECT_EQ(fDocument.rowOf(added), -1);
    history().redo();
    EXPECT_EQ(fDocument.rowOf(added), 0); // the same pair comes back, not a new one
    EXPECT_EQ(fModel.data(fModel.index(0), PairListModel::PairIdRole).toULongLong(), added);
}

TEST_F(Document, SavingSettlesAndTheLookIsOneStep) {
    int modifiedChanges = 0;
    QObject::connect(&fDocument, &ProjectDocument::modifiedChanged, [&] { ++modifiedChanges; });
    GameLook look;
    look.roundSeconds = 42;
    ProjectSettings package = fDocument.package();
    package.applicationIcon = "/icons/my icon.png";
    history().push(new ChangeSettingsCommand(fDocument, package, look, EditId::ChangeLook));
    EXPECT_EQ(history().undoText(), "Change the game's look");
    EXPECT_EQ(fDocument.look().roundSeconds, 42);
    EXPECT_EQ(fDocument.package().applicationIcon, "/icons/my icon.png");
    fDocument.save(path("game.xml"));
    EXPECT_FALSE(fDocument.isModified());
    EXPECT_EQ(fDocument.fileName(), path("game.xml"));
    history().undo();
    EXPECT_TRUE(fDocument.isModified());
    EXPECT_EQ(fDocument.look(), GameLook());
    EXPECT_TRUE(fDocument.package().applicationIcon.isEmpty());
    // Three flips of the modified flag: the push sets it, the save clears it and the undo sets it
    // again.
    EXPECT_EQ(modifiedChanges, 3);

    ProjectDocument reread;
    // The file was saved before the undo, so it still holds the look with 42 seconds and both
    // pairs.
    reread.read(path("game.xml"), GameLook());
    EXPECT_EQ(reread.look().roundSeconds, 42);
    EXPECT_EQ(reread.pairCount(), 2);
}

TEST_F(Document, ASnapshotIsItsOwn) {
    // Taken before both edits. Its pairs must keep two entries and no differences even after the
    // document changes.
    const ProjectSnapshot snapshot = fDocument.snapshot();
    TDifferenceInfo marked = fDocument.pair(0);
    marked.addDifference({1, 2, 3, 4});
    history().push(new ChangePairCommand(fDocument, 0, marked, EditId::AddDifference));
    history().push(new DeletePairCommand(fDocument, 1));
    ASSERT_EQ(snapshot.pairs.size(), 2u);
    EXPECT_EQ(snapshot.pairs[0].differenceCount(), 0);
    EXPECT_EQ(snapshot.pool().list().at(1)->caption, "B");
}
