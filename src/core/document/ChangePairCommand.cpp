/*
 * Swaps one row's pair between a copy taken at construction and the new value. The command must
 * therefore be made before the document's row changes.
 */
#include "document/ChangePairCommand.h"

namespace quarmel {

ChangePairCommand::ChangePairCommand(ProjectDocument& document, int row, TDifferenceInfo after,
                                     EditId kind)
    : QUndoCommand(EditText(kind))
    , fDocument(document)
    , fRow(row)
    , fBefore(document.pair(row))
    , fAfter(std::move(after))
    , fKind(kind) {}

void ChangePairCommand::redo() {
    fDocument.replacePair(fRow, fAfter);
}

void ChangePairCommand::undo() {
    fDocument.replacePair(fRow, fBefore);
}

} // namespace quarmel
