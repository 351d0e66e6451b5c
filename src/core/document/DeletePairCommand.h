#pragma once

#include "document/ProjectDocument.h"

#include <QUndoCommand>

namespace quarmel {

// The pair of row taken out of the document; undone, it comes back in its place, with its
// identity.
class DeletePairCommand : public QUndoCommand {
public:
    DeletePairCommand(ProjectDocument& document, int row);
    void redo() override;
    void undo() override;
    int id() const override;

private:
    ProjectDocument& fDocument;
    int fRow;
    TDifferenceInfo fPair;
    PairId fId;
};

} // namespace quarmel
