#include "editor/EditCommands.h"

namespace quarmel {

TPairPresenceCommand::TPairPresenceCommand(TPairListEditor& editor, int row,
                                           const TDifferenceInfo& pair, bool adding,
                                           const QString& text)
    : QUndoCommand(text)
    , fEditor(editor)
    , fRow(row)
    , fPair(pair)
    , fAdding(adding) {}

void TPairPresenceCommand::place(bool present) {
    if (present)
        fEditor.insertPair(fRow, fPair);
    else
        fEditor.removePair(fRow);
}

void TPairPresenceCommand::redo() {
    place(fAdding);
}

void TPairPresenceCommand::undo() {
    place(!fAdding);
}

TPairChangeCommand::TPairChangeCommand(TPairListEditor& editor, int row,
                                       const TDifferenceInfo& before, const TDifferenceInfo& after,
                                       const QString& text, bool alreadyDone)
    : QUndoCommand(text)
    , fEditor(editor)
    , fRow(row)
    , fBefore(before)
    , fAfter(after)
    , fPending(alreadyDone) {}

void TPairChangeCommand::redo() {
    if (fPending) {
        fPending = false;
        return;
    }
    fEditor.replacePair(fRow, fAfter);
}

void TPairChangeCommand::undo() {
    fEditor.replacePair(fRow, fBefore);
}

} // namespace quarmel
