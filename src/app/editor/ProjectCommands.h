#pragma once

#include "document/ProjectDocument.h"
#include "lang/Text.h"

#include <QObject>
#include <QString>

class QAction;
class QWidget;

namespace quarmel {

class TPairEditor;

// The commands on the project as a whole: new, load, save, save as, rename and the demo, with
// the question about unsaved changes. They work on the pair editor's document.
class TProjectCommands : public QObject {
    Q_OBJECT
public:
    // Works on the pairs of editor; window is the parent of its questions and of itself.
    TProjectCommands(TPairEditor& editor, QWidget* window);

    ProjectDocument& document() const { return fDocument; }
    // The open project's file; empty for a project never saved or loaded.
    const QString& projectPath() const { return fDocument.fileName(); }
    // Whether the project has changes that are not saved.
    bool isModified() const { return fDocument.isModified(); }
    // A command by its name, such as "actSaveProject".
    QAction* action(const QString& name) const;

    // Makes the open project a new one, with the name, package and icon of a new project and
    // the user's default look, unless it has a file, pairs or changes.
    void applyNewProjectSettings();
    // Replaces the open project with the one in the file. Raises Error, changing nothing, when
    // the file cannot be read.
    void readProject(const QString& fileName);
    // Writes the open project to the file. Raises Error when the file cannot be written.
    void writeProject(const QString& fileName);
    // Writes a copy of the open project to the file, which stays the project's file.
    void writeCopy(const QString& fileName) const;
    // Opens a copy of a project as the project of projectFile (empty: never saved), with
    // changes to save: Save writes projectFile. Raises Error, changing nothing, when the copy
    // cannot be read.
    void restoreProject(const QString& copyFile, const QString& projectFile);
    // The unsaved-changes question; false when the user cancelled the command, or the save
    // the user asked for did not happen.
    bool askToSaveChanges(Text entry);

    void newProject();
    void loadProject();
    // Opens a project file the user opened or saved before.
    void openRecent(const QString& fileName);
    // False when the user cancelled.
    bool saveProject();
    bool saveProjectAs();
    void renameProject();
    void openDemo();

signals:
    // The project's name may have changed.
    void nameChanged();
    // A new, empty project took the place of the open one.
    void projectReset();
    // The project changed: its pairs, its look or its package values.
    void edited();
    // Nothing of the project is left to lose: it was saved, or replaced by another.
    void settled();
    // The user opened or saved the project in the file.
    void fileUsed(const QString& fileName);

private:
    void createCommands();
    void resetProject();
    void openProject(const QString& fileName);
    void settle();
    void updateCommands();

    TPairEditor& fEditor;
    ProjectDocument& fDocument;
    QWidget* fWindow;
};

} // namespace quarmel
