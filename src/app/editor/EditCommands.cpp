/*
 * Implements the undoable edits on the pair list. Each command keeps the row and the pair data
 * needed in both directions and calls TPairRows, which changes the list and shows it. Pushing a
 * command onto a QUndoStack calls redo. Add and delete are exact inverses on one row. Change
 * commands swap whole pair contents between before and after. Those recorded from the screen skip
 * their first redo because the views already hold the change.
 */
#include "editor/EditCommands.h"

#include <utility>

namespace quarmel {

QString EditText(EditId kind) {
    // These texts become the captions of the history's undo and redo entries.
    switch (kind) {
    case EditId::AddPair:
        return QStringLiteral("Add pair");
    case EditId::DeletePair:
        return QStringLiteral("Delete pair");
    case EditId::RenamePair:
        return QStringLiteral("Rename pair");
    case EditId::SetPicture:
        return QStringLiteral("Set picture");
    case EditId::ClearPicture:
        return QStringLiteral("Clear picture");
    case EditId::AddDifference:
        return QStringLiteral("Add difference");
    case EditId::DeleteDifferences:
        return QStringLiteral("Delete differences");
    case EditId::MoveDifference:
        return QStringLiteral("Move difference");
    case EditId::AddPairs:
        return QStringLiteral("Add pairs");
    case EditId::AcceptDifferences:
        return QStringLiteral("Accept differences");
    }
    // A value outside the enum falls through the switch and gives an empty text.
    return {};
}

TAddPairCommand::TAddPairCommand(TPairRows& rows, int row, const TDifferenceInfo& pair)
    : QUndoCommand(EditText(EditId::AddPair))
    , fRows(rows)
    , fRow(row)
    , fPair(pair) {}

void TAddPairCommand::redo() {
    // Undo removes the same row; the history's order ensures the list is back in this state when
    // it does.
    fRows.insertPair(fRow, fPair);
}

void TAddPairCommand::undo() {
    fRows.removePair(fRow);
}

TAddPairsCommand::TAddPairsCommand(TPairRows& rows, int row, std::vector<TDifferenceInfo> pairs)
    : QUndoCommand(EditText(EditId::AddPairs))
    , fRows(rows)
    , fRow(row)
    , fPairs(std::move(pairs)) {}

void TAddPairsCommand::redo() {
    fRows.insertPairs(fRow, fPairs);
}

void TAddPairsCommand::undo() {
    // Removes exactly as many rows as redo inserted, starting at the same row.
    fRows.removePairs(fRow, static_cast<int>(fPairs.size()));
}

TDeletePairCommand::TDeletePairCommand(TPairRows& rows, int row, const TDifferenceInfo& pair)
    : QUndoCommand(EditText(EditId::DeletePair))
    , fRows(rows)
    , fRow(row)
    , fPair(pair) {}

void TDeletePairCommand::redo() {
    fRows.removePair(fRow);
}

void TDeletePairCommand::undo() {
    // The copy kept at construction puts the deleted pair back with all its contents.
    fRows.insertPair(fRow, fPair);
}

TPairChangeCommand::TPairChangeCommand(TPairRows& rows, Change change, EditId kind,
                                       bool alreadyDone)
    : QUndoCommand(EditText(kind))
    , fRows(rows)
    , fChange(std::move(change))
    , fKind(kind)
    , fAlreadyDone(alreadyDone) {}

void TPairChangeCommand::redo() {
    // The push calls redo once; this first call only clears the flag, and every later redo replays
    // the change.
    if (fAlreadyDone) {
        fAlreadyDone = false;
        return;
    }
    // The whole pair is replaced, not just the changed field.
    fRows.replacePair(fChange.row, fChange.after);
}

void TPairChangeCommand::undo() {
    fRows.replacePair(fChange.row, fChange.before);
}

namespace {

TDifferenceInfo renamed(TDifferenceInfo pair, const QString& name) {
    // Takes the pair by value and changes only the caption, so every other field stays as before.
    pair.caption = name;
    return pair;
}

} // namespace

TRenamePairCommand::TRenamePairCommand(TPairRows& rows, int row, const TDifferenceInfo& pair,
                                       const QString& name)
    : TPairChangeCommand(rows, {row, pair, renamed(pair, name)}, EditId::RenamePair, false) {}

} // namespace quarmel
