/*
 * Removes one pair as an undo step. The pair and its identity are copied at construction, so undo
 * can restore both at the original row.
 */
#include "document/DeletePairCommand.h"

#include "document/EditKind.h"

namespace quarmel {

DeletePairCommand::DeletePairCommand(ProjectDocument& document, int row)
    : QUndoCommand(EditText(EditId::DeletePair))
    , fDocument(document)
    , fRow(row)
    , fPair(document.pair(row))
    , fId(document.pairId(row)) {}

void DeletePairCommand::redo() {
    fDocument.removePairs(fRow, 1);
}

void DeletePairCommand::undo() {
    // Reinserting with the stored identity keeps the identity the pair had before it was deleted.
    fDocument.insertPairs(fRow, {fPair}, {fId});
}

int DeletePairCommand::id() const {
    return static_cast<int>(EditId::DeletePair);
}

} // namespace quarmel
