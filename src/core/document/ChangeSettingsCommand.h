#pragma once

#include "document/EditKind.h"
#include "document/ProjectDocument.h"

#include <QUndoCommand>

namespace quarmel {

// New package values and look for the project, from what the document holds when the command
// is made: the designer's OK ("Change the game's look"), the wizard's choices, a new name.
class ChangeSettingsCommand : public QUndoCommand {
public:
    ChangeSettingsCommand(ProjectDocument& document, ProjectSettings package, GameLook look,
                          EditId kind);
    void redo() override;
    void undo() override;
    int id() const override { return static_cast<int>(fKind); }

private:
    void apply(const ProjectSettings& package, const GameLook& look);

    ProjectDocument& fDocument;
    ProjectSettings fPackageBefore;
    GameLook fLookBefore;
    ProjectSettings fPackageAfter;
    GameLook fLookAfter;
    EditId fKind;
};

} // namespace quarmel
