#pragma once

#include "document/ProjectDocument.h"

#include <QUndoCommand>
#include <vector>

namespace quarmel {

// New pairs put into the document from row on, in their order: one step of the history ("Add
// pair" for one, "Add pairs" for more). The pairs keep their identities through undo and redo.
class AddPairsCommand : public QUndoCommand {
public:
    AddPairsCommand(ProjectDocument& document, int row, std::vector<TDifferenceInfo> pairs);
    void redo() override;
    void undo() override;
    int id() const override;

private:
    ProjectDocument& fDocument;
    int fRow;
    std::vector<TDifferenceInfo> fPairs;
    std::vector<PairId> fIds;
};

} // namespace quarmel
