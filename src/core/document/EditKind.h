#pragma once

#include <QString>

namespace quarmel {

// The kinds of edit. A command's id() is its kind: the edit history offers a command to the
// one before it for merging only when both are of one kind, and no kind merges so far, so
// every edit is a step of its own (one drag of a mark is one step).
enum class EditId : int {
    AddPair = 1,
    DeletePair,
    RenamePair,
    SetPicture,
    ClearPicture,
    AddDifference,
    DeleteDifferences,
    MoveDifference,
    MoveDifferencesByKey,
    AddPairs,
    AcceptDifferences,
    ChangeLook,
    ChangePackage,
    RenameApplication,
};

// How the edit history names an edit of the kind, as in "Undo Add pair".
QString EditText(EditId kind);

} // namespace quarmel
