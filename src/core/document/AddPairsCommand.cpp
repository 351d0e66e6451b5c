/*
 * Adds new pairs as one undo step: redo inserts them from the given row, and undo removes the same
 * number of rows there.
 */
#include "document/AddPairsCommand.h"

#include "document/EditKind.h"

#include <algorithm>

namespace quarmel {

namespace {

EditId kindOf(const std::vector<TDifferenceInfo>& pairs) {
    return pairs.size() == 1 ? EditId::AddPair : EditId::AddPairs;
}

} // namespace

AddPairsCommand::AddPairsCommand(ProjectDocument& document, int row,
                                 std::vector<TDifferenceInfo> pairs)
    : QUndoCommand(EditText(kindOf(pairs)))
    , fDocument(document)
    , fRow(row)
    , fPairs(std::move(pairs))
    , fIds(fPairs.size()) {
    // Identities are made once here rather than in redo, so every redo after an undo reinserts the
    // pairs with the same identities.
    std::generate(fIds.begin(), fIds.end(), [this] { return fDocument.makePairId(); });
}

void AddPairsCommand::redo() {
    fDocument.insertPairs(fRow, fPairs, fIds);
}

void AddPairsCommand::undo() {
    // Undo assumes the pairs still sit at fRow, where redo put them.
    fDocument.removePairs(fRow, static_cast<int>(fPairs.size()));
}

int AddPairsCommand::id() const {
    return static_cast<int>(kindOf(fPairs));
}

} // namespace quarmel
