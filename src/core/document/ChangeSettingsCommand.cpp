/*
 * Sets the project's package values and look as one undo step. The previous values are copied at
 * construction, and redo and undo both go through apply with the matching values.
 */
#include "document/ChangeSettingsCommand.h"

namespace quarmel {

ChangeSettingsCommand::ChangeSettingsCommand(ProjectDocument& document, ProjectSettings package,
                                             GameLook look, EditId kind)
    : QUndoCommand(EditText(kind))
    , fDocument(document)
    , fPackageBefore(document.package())
    , fLookBefore(document.look())
    , fPackageAfter(std::move(package))
    , fLookAfter(std::move(look))
    , fKind(kind) {}

void ChangeSettingsCommand::redo() {
    apply(fPackageAfter, fLookAfter);
}

void ChangeSettingsCommand::undo() {
    apply(fPackageBefore, fLookBefore);
}

// Only the parts that differ are set, so a change of look alone never calls setPackage, and a
// change of package never calls setLook.
void ChangeSettingsCommand::apply(const ProjectSettings& package, const GameLook& look) {
    if (!(package == fDocument.package()))
        fDocument.setPackage(package);
    if (!(look == fDocument.look()))
        fDocument.setLook(look);
}

} // namespace quarmel
