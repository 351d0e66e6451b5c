#pragma once

#include "model/DifferenceInfo.h"

#include <QUndoCommand>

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
};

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
    int id() const override { return static_cast<int>(fId); }

protected:
    struct Change {
        int row;
        TDifferenceInfo before;
        TDifferenceInfo after;
    };
    TPairChangeCommand(TPairRows& rows, Change change, EditId id, const QString& text,
                       bool alreadyDone);

private:
    TPairRows& fRows;
    Change fChange;
    EditId fId;
    bool fAlreadyDone;
};

// The pair of row gets a new name.
class TRenamePairCommand : public TPairChangeCommand {
public:
    TRenamePairCommand(TPairRows& rows, int row, const TDifferenceInfo& pair, const QString& name);
};

// The commands below record a change already on screen and in the pair: pass the pair as it
// was before, and as it is now.

// A picture chosen for one side of the pair.
class TSetPictureCommand : public TPairChangeCommand {
public:
    TSetPictureCommand(TPairRows& rows, int row, const TDifferenceInfo& before,
                       const TDifferenceInfo& after);
};

// One side of the pair without its picture; the differences stay.
class TClearPictureCommand : public TPairChangeCommand {
public:
    TClearPictureCommand(TPairRows& rows, int row, const TDifferenceInfo& before,
                         const TDifferenceInfo& after);
};

// A difference drawn by the user.
class TAddDifferenceCommand : public TPairChangeCommand {
public:
    TAddDifferenceCommand(TPairRows& rows, int row, const TDifferenceInfo& before,
                          const TDifferenceInfo& after);
};

// The selected differences deleted; the later ones close up.
class TDeleteDifferencesCommand : public TPairChangeCommand {
public:
    TDeleteDifferencesCommand(TPairRows& rows, int row, const TDifferenceInfo& before,
                              const TDifferenceInfo& after);
};

// One drag of a difference: moved, or resized by a grip.
class TMoveDifferenceCommand : public TPairChangeCommand {
public:
    TMoveDifferenceCommand(TPairRows& rows, int row, const TDifferenceInfo& before,
                           const TDifferenceInfo& after);
};

} // namespace quarmel
