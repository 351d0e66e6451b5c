#pragma once

#include "model/DifferenceInfo.h"

#include <QUndoCommand>

namespace quarmel {

// The project's pair list as the edit history changes it: pairs by their row.
class TPairListEditor {
public:
    virtual ~TPairListEditor() = default;
    // Gives the pair of row these contents, and shows it.
    virtual void replacePair(int row, const TDifferenceInfo& pair) = 0;
    // Puts a pair into the list at row, and shows it.
    virtual void insertPair(int row, const TDifferenceInfo& pair) = 0;
    // Takes the pair of row out of the list.
    virtual void removePair(int row) = 0;
};

// A pair added to or deleted from the list.
class TPairPresenceCommand : public QUndoCommand {
public:
    TPairPresenceCommand(TPairListEditor& editor, int row, const TDifferenceInfo& pair, bool adding,
                         const QString& text);
    void redo() override;
    void undo() override;

private:
    void place(bool present);

    TPairListEditor& fEditor;
    int fRow;
    TDifferenceInfo fPair;
    bool fAdding;
};

// Any change to one pair: its name, its pictures or its differences. The change may already
// be on screen when the command is made (a mark drawn or dragged by the user); then the first
// redo has nothing to do. Every change is a step of its own: one drag of a mark is one step.
class TPairChangeCommand : public QUndoCommand {
public:
    TPairChangeCommand(TPairListEditor& editor, int row, const TDifferenceInfo& before,
                       const TDifferenceInfo& after, const QString& text, bool alreadyDone);
    void redo() override;
    void undo() override;

private:
    TPairListEditor& fEditor;
    int fRow;
    TDifferenceInfo fBefore;
    TDifferenceInfo fAfter;
    bool fPending;
};

} // namespace quarmel
