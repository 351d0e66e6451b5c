/*
 * Builds the project commands from a table and routes each trigger to a method that works on the
 * pair editor's document. Every command that replaces the open project first goes through
 * askToSaveChanges, whose Yes answer runs saveProject. saveProject turns into saveProjectAs when
 * the project has no file or its file lies in the program folder. Each successful save or open
 * ends in settle, which refreshes the commands and emits settled. Signals from the document and
 * the editor keep the commands and the name up to date between commands.
 */
#include "editor/ProjectCommands.h"

#include "dialogs/ErrorGuard.h"
#include "dialogs/Prompter.h"
#include "document/ChangeSettingsCommand.h"
#include "editor/CommandTable.h"
#include "editor/PairEditor.h"
#include "lang/LangStrings.h"
#include "model/ProjectFile.h"
#include "publish/GameAssets.h"
#include "settings/User.h"
#include "util/AppUtils.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace quarmel {

namespace {

// Each entry is looked up later by its object name, through action() and the handlers bound in
// createCommands, so a name changed here must change there too.
const CommandText ProjectCommands[] = {
    {"actNewProject", "New application", "", QKeySequence(Qt::CTRL | Qt::Key_N)},
    {"actRenameProject", "Rename application", "", {}},
    {"actLoadProject", "Load project", "Load project from config file",
     QKeySequence(Qt::CTRL | Qt::Key_L), "load"},
    {"actSaveProject", "Save project", "Save project as a config file.",
     QKeySequence(Qt::CTRL | Qt::Key_S), "save"},
    {"actSaveProjectAs", "Save project as..", "", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
};

// The package values of a new project: a name to change, a package name of its own and the
// template's icon.
ProjectSettings newProjectValues() {
    ProjectSettings values;
    values.ApplicationName = QString::fromLatin1(TUser::DefaultApplicationName);
    values.PackagePrefix = QString::fromLatin1(TUser::DefaultPackagePrefix);
    // A random package name gives each new project one of its own rather than a shared default.
    values.packageName = MakeRandomName();
    values.applicationIcon = TemplateFile(ApplicationIconAsset());
    values.VersionName = QStringLiteral("1.0");
    return values;
}

// A file of the program's own (the demo, say): never written to, as the program folder may be
// shared or read-only.
bool isInProgramFolder(const QString& file) {
    // canonicalFilePath is empty for a file that does not exist, so a project never saved or since
    // deleted is never counted in the program folder. Both paths are resolved the same way, so
    // links and relative parts compare equal.
    const QString folder = QFileInfo(ProgramFolder()).canonicalFilePath();
    const QString path = QFileInfo(file).canonicalFilePath();
    return !path.isEmpty() && path.startsWith(IncludePathDelimiter(folder));
}

} // namespace

TProjectCommands::TProjectCommands(TPairEditor& editor, QWidget* window)
    : QObject(window)
    , fEditor(editor)
    , fDocument(editor.document())
    , fWindow(window) {
    // The projects folder must exist, because the save and load dialogs start in it when the user
    // has no earlier file.
    QDir().mkpath(GetProjectsFolder());
    // The actions must exist before the connections below, since updateCommands looks them up by
    // name.
    createCommands();
    // Every step of the history, done or undone, is a change to the project.
    connect(&fDocument.undoStack(), &QUndoStack::indexChanged, this, [this] { emit edited(); });
    // Modified state and the editor's state both decide which save commands are enabled.
    connect(&fDocument, &ProjectDocument::modifiedChanged, this, &TProjectCommands::updateCommands);
    connect(&fDocument, &ProjectDocument::packageChanged, this, &TProjectCommands::nameChanged);
    connect(&fDocument, &ProjectDocument::fileNameChanged, this, &TProjectCommands::nameChanged);
    connect(&fEditor, &TPairEditor::stateChanged, this, &TProjectCommands::updateCommands);
    // The demo request runs through Reporting with the window, as each command does through
    // OnTriggered.
    connect(&fEditor, &TPairEditor::demoRequested, this,
            Reporting(fWindow, [this] { openDemo(); }));
}

QAction* TProjectCommands::action(const QString& name) const {
    return FindCommand(*this, name);
}

void TProjectCommands::createCommands() {
    CreateCommands(*this, ProjectCommands);
    // Finds the action by its table name and binds the work to its trigger, with fWindow passed
    // along.
    const auto on = [this](const char* name, std::function<void()> work) {
        OnTriggered(action(QString::fromLatin1(name)), fWindow, std::move(work));
    };
    on("actNewProject", [this] { newProject(); });
    on("actRenameProject", [this] { renameProject(); });
    on("actLoadProject", [this] { loadProject(); });
    on("actSaveProject", [this] { saveProject(); });
    on("actSaveProjectAs", [this] { saveProjectAs(); });
}

void TProjectCommands::applyNewProjectSettings() {
    // Only a project with nothing to lose is reset: no file, no pairs and no unsaved changes.
    if (fDocument.fileName().isEmpty() && fDocument.pairCount() == 0 && !isModified())
        fDocument.reset(newProjectValues(), UserSettings().defaultLook, {}, {});
}

void TProjectCommands::readProject(const QString& fileName) {
    fDocument.read(fileName, UserSettings().defaultLook);
}

void TProjectCommands::writeProject(const QString& fileName) {
    fDocument.save(fileName);
}

void TProjectCommands::writeCopy(const QString& fileName) const {
    fDocument.writeCopy(fileName);
}

void TProjectCommands::restoreProject(const QString& copyFile, const QString& projectFile) {
    // If the copy cannot be read, the error leaves before the file name and modified flag change.
    readProject(copyFile);
    // The project's own file, not the copy, becomes the file that Save writes, and setModified
    // makes Save available at once.
    fDocument.setFileName(projectFile);
    fDocument.setModified();
}

bool TProjectCommands::askToSaveChanges(Text entry) {
    if (!isModified())
        return true;
    // The question names the file, or the default application name for a project that was never
    // saved.
    const QString name = projectPath().trimmed().isEmpty()
                             ? QString::fromLatin1(TUser::DefaultApplicationName)
                             : ExtractFileName(projectPath());
    const auto answer =
        Prompter().message(fWindow, QMessageBox::Question, LangText(entry, name),
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::No)
        return true;
    // Yes goes on only once the project is saved: a cancelled save dialog or a failed write
    // stops the command, and the changes stay.
    bool saved = false;
    RunReporting(fWindow, [this, &saved] { saved = saveProject(); });
    return saved;
}

bool TProjectCommands::saveProject() {
    const QString fileName = projectPath();
    // A program-folder file such as the demo is never overwritten: the user picks a new file
    // instead.
    if (fileName.isEmpty() || isInProgramFolder(fileName))
        return saveProjectAs();
    writeProject(fileName);
    // settle runs only after a successful write, since writeProject raises Error on failure and
    // leaves the commands as they were.
    settle();
    emit fileUsed(fileName);
    return true;
}

bool TProjectCommands::saveProjectAs() {
    TUser& user = UserSettings();
    // The dialog starts in the folder of the last file saved, or in the projects folder when there
    // was none or the open project lies in the program folder.
    const QString folder = user.saveProjectFile.isEmpty() || isInProgramFolder(projectPath())
                               ? GetProjectsFolder()
                               : ExtractFilePath(user.saveProjectFile);
    // For example, an open project "/p/Spot.xml" proposes "Spot", and a project never saved
    // proposes its application name.
    const QString proposed = ExtractFileNameNoExt(
        projectPath().isEmpty() ? fDocument.package().ApplicationName : projectPath());
    const QString fileName = Prompter().saveFileName(
        fWindow, action(QStringLiteral("actSaveProjectAs"))->text(), folder + proposed,
        LangText(Text::ProjectFilter), QStringLiteral("xml"));
    if (fileName.isEmpty())
        return false;
    // The choice is remembered even when the user then declines to replace the file.
    user.saveProjectFile = fileName;
    if (QFileInfo::exists(fileName) &&
        Prompter().message(fWindow, QMessageBox::Question, LangText(Text::ReplaceProject, fileName),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    writeProject(fileName);
    settle();
    emit fileUsed(fileName);
    return true;
}

void TProjectCommands::loadProject() {
    if (!askToSaveChanges(Text::SaveBeforeOpening))
        return;
    TUser& user = UserSettings();
    const QString folder = user.loadProjectFile.isEmpty() ? GetProjectsFolder()
                                                          : ExtractFilePath(user.loadProjectFile);
    const QString fileName =
        Prompter().openFileName(fWindow, action(QStringLiteral("actLoadProject"))->text(), folder,
                                LangText(Text::ProjectFilter));
    if (fileName.isEmpty())
        return;
    // The last loaded file decides the folder the next load dialog opens in.
    user.loadProjectFile = fileName;
    openProject(fileName);
}

void TProjectCommands::openRecent(const QString& fileName) {
    if (askToSaveChanges(Text::SaveBeforeOpening))
        openProject(fileName);
}

// Asks nothing: loadProject and openRecent have already put the unsaved-changes question.
void TProjectCommands::openProject(const QString& fileName) {
    readProject(fileName);
    settle();
    emit fileUsed(fileName);
}

void TProjectCommands::openDemo() {
    // The demo's file lies in the program folder, so a later Save turns into Save As. Unlike
    // openProject, no fileUsed is emitted.
    readProject(ProgramFolder() + QStringLiteral("demo/demo.xml"));
    settle();
}

void TProjectCommands::newProject() {
    if (askToSaveChanges(Text::SaveChanges))
        resetProject();
}

void TProjectCommands::resetProject() {
    // The project takes new-project values and the user's default look, with the remaining parts
    // empty.
    fDocument.reset(newProjectValues(), UserSettings().defaultLook, {}, {});
    emit projectReset();
    settle();
    UserSettings().SaveConfigs();
}

// The new name is a step of the history, and goes into the saved file at once.
void TProjectCommands::renameProject() {
    // An empty answer stops the rename, leaving the name and the history unchanged.
    const QString name = Prompter().inputText(fWindow, LangText(Text::ApplicationNamePrompt),
                                              fDocument.package().ApplicationName, false);
    if (name.isEmpty())
        return;
    ProjectSettings renamed = fDocument.package();
    renamed.ApplicationName = name;
    // Pushing the command changes the undo stack's index, which the constructor forwards as
    // edited.
    fDocument.undoStack().push(
        new ChangeSettingsCommand(fDocument, renamed, fDocument.look(), EditId::RenameApplication));
    // The saved file is renamed in place only when there is one and it is not in the program
    // folder.
    if (!projectPath().isEmpty() && !isInProgramFolder(projectPath()))
        RenameInProjectFile(projectPath(), name);
}

void TProjectCommands::settle() {
    updateCommands();
    emit settled();
}

// A project without pairs has nothing to save or build.
void TProjectCommands::updateCommands() {
    const bool empty = fEditor.pairCount() == 0;
    // An empty project with changes is marked clean, so no question or Save is offered for a
    // project without pairs.
    if (empty && isModified())
        fDocument.undoStack().setClean();
    action(QStringLiteral("actSaveProject"))->setEnabled(isModified());
    // Save As needs pairs; Save needs unsaved changes.
    action(QStringLiteral("actSaveProjectAs"))->setEnabled(!empty);
}

} // namespace quarmel
