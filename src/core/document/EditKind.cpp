/*
 * Gives each edit kind the text the edit history shows for it. AddPair and AddPairs differ only in
 * number, and AddPairsCommand picks one of them from the count of pairs it adds.
 */
#include "document/EditKind.h"

namespace quarmel {

QString EditText(EditId kind) {
    switch (kind) {
    case EditId::AddPair:
        return QStringLiteral("Add pair");
    case EditId::DeletePair:
        return QStringLiteral("Delete pair");
    case EditId::RenamePair:
        return QStringLiteral("Rename pair");
    case EditId::SetPicture:
        return QStringLiteral("Set picture");
    case EditId::ClearPicture:
        return QStringLiteral("Clear picture");
    case EditId::AddDifference:
        return QStringLiteral("Add difference");
    case EditId::DeleteDifferences:
        return QStringLiteral("Delete differences");
    case EditId::MoveDifference:
        return QStringLiteral("Move difference");
    case EditId::MoveDifferencesByKey:
        return QStringLiteral("Move differences");
    case EditId::AddPairs:
        return QStringLiteral("Add pairs");
    case EditId::AcceptDifferences:
        return QStringLiteral("Accept differences");
    case EditId::ChangeLook:
        return QStringLiteral("Change the game's look");
    case EditId::ChangePackage:
        return QStringLiteral("Change the application's settings");
    case EditId::RenameApplication:
        return QStringLiteral("Rename application");
    }
    // A value outside the listed kinds gets an empty text, which also keeps the function returning
    // on every path.
    return {};
}

} // namespace quarmel
