#pragma once

#include "model/DifferenceInfo.h"

#include <QUndoCommand>
#include <vector>

namespace quarmel {

// The project's pairs as the edit history changes them: pairs by their row.
class TPairRows {
public:
    virtual ~TPairRows() = default;
    // Gives the pair of row these contents, and shows it.
    virtual void replacePair(int row, const TDifferenceInfo& pair) = 0;
    // Puts a pair into the list at row, and shows it.
    virtual void insertPair(int row, const TDifferenceInfo& pair) = 0;
    // Takes the pair of row out of the list.
    virtual void removePair(int row) = 0;
    // Puts pairs into the list from row on, in their order, and shows the last.
    virtual void insertPairs(int row, const std::vector<TDifferenceInfo>& pairs) = 0;
    // Takes count pairs from row on out of the list.
    virtual void removePairs(int row, int count) = 0;
};

// The kinds of edit. A command's id() is its kind: the edit history offers a command to the
// one before it for merging only when both are of one kind, and no kind merges so far, so
// every edit is a step of its own (one drag of a mark is one step).
enum class EditId : int {
    AddPair = 1,
    DeletePair,
    RenamePair,
    SetPicture,
    ClearPicture,
    AddDifference,
    DeleteDifferences,
    MoveDifference,
    AddPairs,
    AcceptDifferences,
};

// How the edit history names an edit of the kind, as in "Undo Add pair".
QString EditText(EditId kind);

// A new pair put into the list at row.
class TAddPairCommand : public QUndoCommand {
public:
    TAddPairCommand(TPairRows& rows, int row, const TDifferenceInfo& pair);
    void redo() override;
    void undo() override;
    int id() const override { return static_cast<int>(EditId::AddPair); }

private:
    TPairRows& fRows;
    int fRow;
    TDifferenceInfo fPair;
};

// Several new pairs put into the list from row on, in their order: one step of the history.
class TAddPairsCommand : public QUndoCommand {
public:
    TAddPairsCommand(TPairRows& rows, int row, std::vector<TDifferenceInfo> pairs);
    void redo() override;
    void undo() override;
    int id() const override { return static_cast<int>(EditId::AddPairs); }

private:
    TPairRows& fRows;
    int fRow;
    std::vector<TDifferenceInfo> fPairs;
};

// The pair of row taken out of the list; undone, it comes back in its place.
class TDeletePairCommand : public QUndoCommand {
public:
    TDeletePairCommand(TPairRows& rows, int row, const TDifferenceInfo& pair);
    void redo() override;
    void undo() override;
    int id() const override { return static_cast<int>(EditId::DeletePair); }

private:
    TPairRows& fRows;
    int fRow;
    TDifferenceInfo fPair;
};

// A change to the pair of row, from its contents before to its contents after. The change may
// already be made when the command is made (a mark the user drew or dragged): then the first
// redo has nothing to do.
class TPairChangeCommand : public QUndoCommand {
public:
    void redo() override;
    void undo() override;
    int id() const override { return static_cast<int>(fKind); }

protected:
    struct Change {
        int row;
        TDifferenceInfo before;
        TDifferenceInfo after;
    };
    TPairChangeCommand(TPairRows& rows, Change change, EditId kind, bool alreadyDone);

private:
    TPairRows& fRows;
    Change fChange;
    EditId fKind;
    bool fAlreadyDone;
};

// The pair of row gets a new name.
class TRenamePairCommand : public TPairChangeCommand {
public:
    TRenamePairCommand(TPairRows& rows, int row, const TDifferenceInfo& pair, const QString& name);
};

// A change the user made on screen, already in the views and in the pair: recorded with the
// pair as it was before and as it is now.
template <EditId Kind> class TRecordedChangeCommand : public TPairChangeCommand {
public:
    TRecordedChangeCommand(TPairRows& rows, int row, const TDifferenceInfo& before,
                           const TDifferenceInfo& after)
        : TPairChangeCommand(rows, {row, before, after}, Kind, true) {}
};

// A picture chosen for one side of the pair.
using TSetPictureCommand = TRecordedChangeCommand<EditId::SetPicture>;
// One side of the pair without its picture; the differences stay.
using TClearPictureCommand = TRecordedChangeCommand<EditId::ClearPicture>;
// A difference drawn by the user.
using TAddDifferenceCommand = TRecordedChangeCommand<EditId::AddDifference>;
// The selected differences deleted; the later ones close up.
using TDeleteDifferencesCommand = TRecordedChangeCommand<EditId::DeleteDifferences>;
// One drag of a difference: moved, or resized by a grip.
using TMoveDifferenceCommand = TRecordedChangeCommand<EditId::MoveDifference>;
// Proposed differences the user accepted, added after the pair's differences.
using TAcceptDifferencesCommand = TRecordedChangeCommand<EditId::AcceptDifferences>;

} // namespace quarmel
