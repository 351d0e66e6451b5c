#include "editor/EditCommands.h"

#include <utility>

namespace quarmel {

TAddPairCommand::TAddPairCommand(TPairRows& rows, int row, const TDifferenceInfo& pair)
    : QUndoCommand(QStringLiteral("Add pair"))
    , fRows(rows)
    , fRow(row)
    , fPair(pair) {}

void TAddPairCommand::redo() {
    fRows.insertPair(fRow, fPair);
}

void TAddPairCommand::undo() {
    fRows.removePair(fRow);
}

TDeletePairCommand::TDeletePairCommand(TPairRows& rows, int row, const TDifferenceInfo& pair)
    : QUndoCommand(QStringLiteral("Delete pair"))
    , fRows(rows)
    , fRow(row)
    , fPair(pair) {}

void TDeletePairCommand::redo() {
    fRows.removePair(fRow);
}

void TDeletePairCommand::undo() {
    fRows.insertPair(fRow, fPair);
}

TPairChangeCommand::TPairChangeCommand(TPairRows& rows, Change change, EditId id,
                                       const QString& text, bool alreadyDone)
    : QUndoCommand(text)
    , fRows(rows)
    , fChange(std::move(change))
    , fId(id)
    , fAlreadyDone(alreadyDone) {}

void TPairChangeCommand::redo() {
    if (fAlreadyDone) {
        fAlreadyDone = false;
        return;
    }
    fRows.replacePair(fChange.row, fChange.after);
}

void TPairChangeCommand::undo() {
    fRows.replacePair(fChange.row, fChange.before);
}

namespace {

TDifferenceInfo renamed(TDifferenceInfo pair, const QString& name) {
    pair.caption = name;
    return pair;
}

} // namespace

TRenamePairCommand::TRenamePairCommand(TPairRows& rows, int row, const TDifferenceInfo& pair,
                                       const QString& name)
    : TPairChangeCommand(rows, {row, pair, renamed(pair, name)}, EditId::RenamePair,
                         QStringLiteral("Rename pair"), false) {}

TSetPictureCommand::TSetPictureCommand(TPairRows& rows, int row, const TDifferenceInfo& before,
                                       const TDifferenceInfo& after)
    : TPairChangeCommand(rows, {row, before, after}, EditId::SetPicture,
                         QStringLiteral("Set picture"), true) {}

TClearPictureCommand::TClearPictureCommand(TPairRows& rows, int row, const TDifferenceInfo& before,
                                           const TDifferenceInfo& after)
    : TPairChangeCommand(rows, {row, before, after}, EditId::ClearPicture,
                         QStringLiteral("Clear picture"), true) {}

TAddDifferenceCommand::TAddDifferenceCommand(TPairRows& rows, int row,
                                             const TDifferenceInfo& before,
                                             const TDifferenceInfo& after)
    : TPairChangeCommand(rows, {row, before, after}, EditId::AddDifference,
                         QStringLiteral("Add difference"), true) {}

TDeleteDifferencesCommand::TDeleteDifferencesCommand(TPairRows& rows, int row,
                                                     const TDifferenceInfo& before,
                                                     const TDifferenceInfo& after)
    : TPairChangeCommand(rows, {row, before, after}, EditId::DeleteDifferences,
                         QStringLiteral("Delete differences"), true) {}

TMoveDifferenceCommand::TMoveDifferenceCommand(TPairRows& rows, int row,
                                               const TDifferenceInfo& before,
                                               const TDifferenceInfo& after)
    : TPairChangeCommand(rows, {row, before, after}, EditId::MoveDifference,
                         QStringLiteral("Move difference"), true) {}

} // namespace quarmel
