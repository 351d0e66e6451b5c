#include "editor/ProjectCommands.h"

#include "dialogs/ErrorGuard.h"
#include "dialogs/Prompter.h"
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

const CommandText ProjectCommands[] = {
    {"actNewProject", "New application", "", QKeySequence(Qt::CTRL | Qt::Key_N)},
    {"actRenameProject", "Rename application", "", {}},
    {"actLoadProject", "Load project", "Load project from config file",
     QKeySequence(Qt::CTRL | Qt::Key_L), "load"},
    {"actSaveProject", "Save project", "Save project as a config file.",
     QKeySequence(Qt::CTRL | Qt::Key_S), "save"},
    {"actSaveProjectAs", "Save project as..", "", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
};

QString templateIcon() {
    return TemplateFile(ApplicationIconAsset());
}

// A file of the program's own (the demo, say): never written to, as the program folder may be
// shared or read-only.
bool isInProgramFolder(const QString& file) {
    const QString folder = QFileInfo(ProgramFolder()).canonicalFilePath();
    const QString path = QFileInfo(file).canonicalFilePath();
    return !path.isEmpty() && path.startsWith(IncludePathDelimiter(folder));
}

} // namespace

TProjectCommands::TProjectCommands(TPairEditor& editor, QWidget* window)
    : QObject(window)
    , fEditor(editor)
    , fWindow(window) {
    QDir().mkpath(GetProjectsFolder());
    createCommands();
    // Every edit is a change to save; the pair editor says so after each.
    connect(&fEditor, &TPairEditor::pairsEdited, this, [this] {
        setModified(true);
        emit edited();
    });
    connect(&fEditor, &TPairEditor::stateChanged, this, &TProjectCommands::updateCommands);
    connect(&fEditor, &TPairEditor::demoRequested, this,
            Reporting(fWindow, [this] { openDemo(); }));
}

QAction* TProjectCommands::action(const QString& name) const {
    return FindCommand(*this, name);
}

void TProjectCommands::createCommands() {
    CreateCommands(*this, ProjectCommands);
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
    TUser& user = UserSettings();
    user.ApplicationName = QString::fromLatin1(TUser::DefaultApplicationName);
    user.PackagePrefix = QString::fromLatin1(TUser::DefaultPackagePrefix);
    user.packageName = MakeRandomName();
    user.applicationIcon = templateIcon();
}

void TProjectCommands::readProject(const QString& fileName) {
    const ProjectData project = ReadProjectFile(fileName);
    project.settings.ApplyTo(UserSettings());
    fEditor.setPairs(project.pairs);
    fProjectPath = fileName;
    emit nameChanged();
}

void TProjectCommands::writeProject(const QString& fileName) {
    writeCopy(fileName);
    fProjectPath = fileName;
    emit nameChanged();
}

void TProjectCommands::writeCopy(const QString& fileName) const {
    WriteProjectFile(fileName, ProjectSettings::From(UserSettings()),
                     fEditor.collectPairs().list());
}

void TProjectCommands::restoreProject(const QString& copyFile, const QString& projectFile) {
    readProject(copyFile);
    fProjectPath = projectFile;
    emit nameChanged();
    setModified(true);
}

bool TProjectCommands::askToSaveChanges(Text entry) {
    if (!fModified)
        return true;
    const QString name = fProjectPath.trimmed().isEmpty()
                             ? QString::fromLatin1(TUser::DefaultApplicationName)
                             : ExtractFileName(fProjectPath);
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
    if (fProjectPath.isEmpty() || isInProgramFolder(fProjectPath))
        return saveProjectAs();
    writeProject(fProjectPath);
    settle();
    emit fileUsed(fProjectPath);
    return true;
}

bool TProjectCommands::saveProjectAs() {
    TUser& user = UserSettings();
    const QString folder = user.saveProjectFile.isEmpty() || isInProgramFolder(fProjectPath)
                               ? GetProjectsFolder()
                               : ExtractFilePath(user.saveProjectFile);
    const QString proposed =
        ExtractFileNameNoExt(fProjectPath.isEmpty() ? user.ApplicationName : fProjectPath);
    const QString fileName = Prompter().saveFileName(
        fWindow, action(QStringLiteral("actSaveProjectAs"))->text(), folder + proposed,
        LangText(Text::ProjectFilter), QStringLiteral("xml"));
    if (fileName.isEmpty())
        return false;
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
    user.loadProjectFile = fileName;
    openProject(fileName);
}

void TProjectCommands::openRecent(const QString& fileName) {
    if (askToSaveChanges(Text::SaveBeforeOpening))
        openProject(fileName);
}

void TProjectCommands::openProject(const QString& fileName) {
    readProject(fileName);
    settle();
    emit fileUsed(fileName);
}

void TProjectCommands::openDemo() {
    readProject(ProgramFolder() + QStringLiteral("demo/demo.xml"));
    settle();
}

void TProjectCommands::newProject() {
    if (askToSaveChanges(Text::SaveChanges))
        resetProject();
}

void TProjectCommands::resetProject() {
    fEditor.setPairs({});
    emit projectReset();
    applyNewProjectSettings();
    TUser& user = UserSettings();
    user.VersionCode = 1;
    user.VersionName = QStringLiteral("1.0");
    fProjectPath.clear();
    emit nameChanged();
    settle();
    user.SaveConfigs();
}

void TProjectCommands::renameProject() {
    const QString name = Prompter().inputText(fWindow, LangText(Text::ApplicationNamePrompt),
                                              UserSettings().ApplicationName, false);
    if (name.isEmpty())
        return;
    UserSettings().ApplicationName = name;
    emit nameChanged();
    emit edited();
    if (!fProjectPath.isEmpty() && !isInProgramFolder(fProjectPath))
        RenameInProjectFile(fProjectPath, name);
}

void TProjectCommands::setModified(bool modified) {
    fModified = modified;
    action(QStringLiteral("actSaveProject"))->setEnabled(modified);
}

void TProjectCommands::settle() {
    setModified(false);
    emit settled();
}

// A project without pairs has nothing to save or build.
void TProjectCommands::updateCommands() {
    const bool empty = fEditor.pairCount() == 0;
    if (empty)
        setModified(false);
    action(QStringLiteral("actSaveProjectAs"))->setEnabled(!empty);
}

} // namespace quarmel
