#pragma once

#include "document/EditKind.h"
#include "document/ProjectDocument.h"

#include <QUndoCommand>

namespace quarmel {

// A change to the pair of row, from what the document holds when the command is made to after:
// a rename, a picture set or cleared, differences added, moved or deleted.
class ChangePairCommand : public QUndoCommand {
public:
    ChangePairCommand(ProjectDocument& document, int row, TDifferenceInfo after, EditId kind);
    void redo() override;
    void undo() override;
    int id() const override { return static_cast<int>(fKind); }

private:
    ProjectDocument& fDocument;
    int fRow;
    TDifferenceInfo fBefore;
    TDifferenceInfo fAfter;
    EditId fKind;
};

} // namespace quarmel
