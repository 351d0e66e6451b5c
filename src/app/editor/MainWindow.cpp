/*
 * Builds the editor's main window around one project document. It creates the pair editor, project
 * commands, preview engine, autosave and recent-project list, then the window's commands, menus,
 * toolbar and zoom label. Menus and toolbar look up actions by object name among the window's
 * descendants. Those actions must exist first, so createCommands runs before createMenus and
 * createToolBar. Translation, new-project settings and command states wait for the first show.
 * Closing asks about unsaved changes, saves settings and discards the recovery copy.
 */
#include "editor/MainWindow.h"

#include "designer/InterfaceDialog.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/ErrorGuard.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/Prompter.h"
#include "dialogs/SetAndroidSdkDialog.h"
#include "document/ChangeSettingsCommand.h"
#include "document/ProjectDocument.h"
#include "editor/Application.h"
#include "editor/Autosave.h"
#include "editor/CommandTable.h"
#include "editor/PairEditor.h"
#include "editor/ProjectCommands.h"
#include "editor/Proposals.h"
#include "editor/RecentProjects.h"
#include "editor/ViewControls.h"
#include "lang/FormTranslator.h"
#include "lang/LangStrings.h"
#include "preview/PreviewEngine.h"
#include "preview/PreviewWindow.h"
#include "publish/FindDifferencePublish.h"
#include "settings/User.h"
#include "tools/JavaRuntime.h"
#include "util/AppUtils.h"
#include "wizard/PublishWizard.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolBar>

namespace quarmel {

namespace {

// Rows are name, caption, hint, shortcut and optional icon; an empty hint leaves tooltip and
// status tip empty.
const CommandText WindowCommands[] = {
    {"actInterface", "&Config", "Set game info and interface", {}, "config"},
    {"actExit", "Exit", "", {}},
    {"actBuild", "&Build", "Build as an android application", QKeySequence(Qt::CTRL | Qt::Key_B),
     "build"},
    {"actSetAndroidSDKPath", "Set Android SDK folder...", "", {}},
    {"actPlay", "&Play", "Play the game here", QKeySequence(Qt::Key_F5), "play"},
    {"actPlayFromPair", "Play from this pair", "Play the game from this pair on", {}},
    {"actHelp", "Help", "Help", QKeySequence(Qt::Key_F1), "help"},
    {"actAbout", "About", "About", {}},
    {"actContact", "Contact us...", "Contact us...", {}},
};

} // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent)
    , fDocument(new ProjectDocument)
    , fEditor(new TPairEditor(*fDocument, this))
    , fProject(new TProjectCommands(*fEditor, this))
    , fPreviewEngine(new TPreviewEngine(this))
    , fAutosave(new TAutosave(*fProject, TAutosave::DefaultFolder(),
                              TAutosave::PreferredDelay(EditorPreferencesFile()), this))
    , fRecent(new TRecentProjects(EditorPreferencesFile(), this)) {
    setObjectName(QStringLiteral("frmMain"));
    FindJre();
    // Must precede createMenus and createToolBar, which look these actions up by name.
    createCommands();
    createMenus();
    createToolBar();
    setCentralWidget(fEditor);
    statusBar()->setObjectName(QStringLiteral("stbMain"));
    createZoomStatus();
    resize(1008, 758);
    connect(fEditor, &TPairEditor::stateChanged, this, &TfrmMain::updateCommands);
    connect(fProject, &TProjectCommands::nameChanged, this, &TfrmMain::updateTitle);
    // Works with the "[*]" placeholder in the title: a modified project shows a '*'.
    connect(fDocument, &ProjectDocument::modifiedChanged, this, &QWidget::setWindowModified);
    connect(fProject, &TProjectCommands::projectReset, statusBar(), &QStatusBar::clearMessage);
    connect(fProject, &TProjectCommands::fileUsed, fRecent, &TRecentProjects::add);
    connect(fAutosave, &TAutosave::failed, this, [this](const QString& message) {
        statusBar()->showMessage(LangText(Text::RecoveryCopyFailed, message));
    });
    // The last child: the parts that follow the document go before it.
    fDocument->setParent(this);
}

TfrmMain::~TfrmMain() {
    // The preview's page goes before the web engine's profile.
    delete fPreview.data();
}

QAction* TfrmMain::action(const QString& name) const {
    return FindCommand(*this, name);
}

void TfrmMain::createCommands() {
    CreateCommands(*this, WindowCommands);
    // Wires each command through OnTriggered, so an error from the work is shown over this window.
    const auto on = [this](const char* name, std::function<void()> work) {
        OnTriggered(action(QString::fromLatin1(name)), this, std::move(work));
    };
    // Exit is closing the window: the same unsaved-changes question, the settings saved.
    connect(action(QStringLiteral("actExit")), &QAction::triggered, this, &QWidget::close);
    on("actBuild", [this] { build(); });
    on("actPlay", [this] { play(-1); });
    // With no current pair this command is disabled by updateCommands.
    on("actPlayFromPair", [this] { play(fEditor->currentPairIndex()); });
    fEditor->pairList()->addAction(action(QStringLiteral("actPlayFromPair")));
    on("actInterface", [this] {
        // Passes the preview engine only when the preview can start; otherwise null.
        TfrmInterface dialog(*fDocument, TPreviewEngine::canStart() ? fPreviewEngine : nullptr,
                             this);
        dialog.exec();
    });
    on("actSetAndroidSDKPath", [this] {
        TfrmSetAndroidSDK dialog(this);
        dialog.exec();
    });
    // The guide shows in a window of its own, with or without a web browser.
    on("actHelp", [this] { ShowGuide(this, LangText(Text::HelpIndex)); });
    on("actContact", [] { ShellOpen(LangText(Text::ContactPage)); });
    connect(action(QStringLiteral("actAbout")), &QAction::triggered, this, &ShowAboutBox);
}

void TfrmMain::createMenus() {
    // "-" in a name list becomes a separator.
    const auto menu = [this](const QString& title, const QStringList& names) {
        QMenu* m = menuBar()->addMenu(title);
        for (const QString& name : names) {
            if (name == QLatin1String("-"))
                m->addSeparator();
            else
                m->addAction(action(name));
        }
        return m;
    };
    QMenu* file = menu(QStringLiteral("File"),
                       {"actNewProject", "actRenameProject", "-", "actLoadProject",
                        "actSaveProject", "actSaveProjectAs", "-", "actInterface", "-", "actExit"});
    // Recent projects: right below Load project.
    QMenu* recent = new QMenu(QStringLiteral("Recent projects"), this);
    // Inserted before Save project, which puts it directly under Load project.
    file->insertMenu(action(QStringLiteral("actSaveProject")), recent);
    fRecent->attachMenu(*recent, [this](const QString& project) {
        // project is captured by reference; that is enough because RunReporting runs the work
        // before this lambda returns.
        RunReporting(this, [this, &project] { fProject->openRecent(project); });
    });
    menu(QStringLiteral("Edit"),
         {"actUndo", "actRedo", "-", "actAddPair", "actRenamePair", "actDeletePair", "-",
          "actSetLeftImage", "actClearLeftImage", "actDeleteLeftDif", "-", "actSetRightImage",
          "actClearRightImage", "actDeleteRightDif", "-", "actFindDifferences",
          "actFindAllDifferences", "actAcceptProposals", "actRejectProposals"});
    menu(QStringLiteral("View"),
         {"actZoomIn", "actZoomOut", "actZoomFit", "actZoom100", "-", "actLinkViews", "-",
          "actKeepMarking", "-", "actMarkDarken", "actMarkOutline"});
    menu(QStringLiteral("Tools"), {"actCheckPairs"});
    menu(QStringLiteral("Build"), {"actPlay", "actBuild", "actSetAndroidSDKPath"});
    menu(QStringLiteral("Help"), {"actHelp", "actAbout", "actContact"});
}

void TfrmMain::createToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Main"));
    bar->setObjectName(QStringLiteral("tbMain"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(28, 28));
    // A null caption adds the command itself; a caption adds a separate button with that shorter
    // text.
    const std::pair<const char*, const char*> buttons[] = {{"actAddPair", nullptr},
                                                           {"-", nullptr},
                                                           {"actInterface", nullptr},
                                                           {"-", nullptr},
                                                           {"actLoadProject", "Load"},
                                                           {"actSaveProject", "Save"},
                                                           {"-", nullptr},
                                                           {"actPlay", nullptr},
                                                           {"actBuild", nullptr},
                                                           {"actHelp", nullptr}};
    for (const auto& [name, caption] : buttons) {
        if (QLatin1String(name) == QLatin1String("-")) {
            bar->addSeparator();
            continue;
        }
        QAction* command = action(QString::fromLatin1(name));
        if (!caption) {
            bar->addAction(command);
            continue;
        }
        // A shorter caption than the menu's: a button of its own that runs the command.
        QAction* button = bar->addAction(command->icon(), QString::fromLatin1(caption));
        button->setObjectName(command->objectName() + QStringLiteral("Button"));
        button->setToolTip(command->toolTip());
        button->setEnabled(command->isEnabled());
        // The button forwards to trigger, so the command's own handlers run and nothing is wired
        // twice.
        connect(button, &QAction::triggered, command, &QAction::trigger);
        // The button follows the command's later enabled changes as well as the state copied
        // above.
        connect(command, &QAction::enabledChanged, button, &QAction::setEnabled);
    }
}

void TfrmMain::createZoomStatus() {
    auto* zoom = new QLabel(statusBar());
    zoom->setObjectName(QStringLiteral("lblZoom"));
    statusBar()->addPermanentWidget(zoom);
    // A factor of 1.25 shows as 125.
    const auto show = [zoom](double factor) {
        zoom->setText(LangText(Text::ZoomStatus, qRound(factor * 100)));
    };
    // Sets the text once now, because zoomChanged fires only on a later change.
    show(fEditor->viewControls().zoom());
    connect(&fEditor->viewControls(), &TViewControls::zoomChanged, zoom, show);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Later shows, such as restoring the window, skip the one-time setup.
    if (fShown)
        return;
    fShown = true;
    TranslateForm(*this, QStringLiteral("uMain"));
    fEditor->endMarking();
    fProject->applyNewProjectSettings();
    updateTitle();
    fEditor->updateCommands();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // False when the user cancels; the window then stays open.
    if (!fProject->askToSaveChanges(Text::SaveChanges)) {
        event->ignore();
        return;
    }
    saveSettingsReporting();
    // Saved or given up by the user: either way nothing is left to recover.
    fAutosave->discard();
    // Reached only after saving or declining, so accepting ends the session cleanly.
    event->accept();
}

void TfrmMain::offerRecovery() {
    OfferRecovery(*fAutosave, this);
}

void TfrmMain::saveSettingsReporting() {
    RunReporting(this, [] { UserSettings().SaveConfigs(); });
}

void TfrmMain::updateTitle() {
    setWindowTitle(ProgramTitle() + u'-' + fDocument->package().ApplicationName +
                   QStringLiteral("[*]"));
    setWindowModified(fDocument->isModified());
}

void TfrmMain::updateCommands() {
    // Build and Play need at least one pair.
    action(QStringLiteral("actBuild"))->setEnabled(fEditor->pairCount() > 0);
    action(QStringLiteral("actPlay"))->setEnabled(fEditor->pairCount() > 0);
    action(QStringLiteral("actPlayFromPair"))->setEnabled(fEditor->currentPairIndex() >= 0);
}

void TfrmMain::build() {
    // The publisher works on a snapshot of the project; the choices made in the wizard become
    // the project's, one step of its history.
    const ProjectSnapshot project = fDocument->snapshot();
    TfrmPublish wizard(this);
    wizard.setProject(project.package, project.look);
    TFindDifferencePublish publisher(project.pool(), project.look, project.package,
                                     wizard.progressHandler());
    wizard.setPublisher(&publisher);
    wizard.setAdAds(true);
    wizard.setPairChecker(&fEditor->proposals().checker());
    // Runs when build returns, and on an exception thrown after this point. It records the package
    // as one undo step only if the wizard changed it.
    const auto takeChoices = qScopeGuard([this, &wizard] {
        if (!(wizard.package() == fDocument->package()))
            fDocument->undoStack().push(new ChangeSettingsCommand(
                *fDocument, wizard.package(), fDocument->look(), EditId::ChangePackage));
    });
    wizard.exec();
    // Show me: the first pair with unmarked places, those places proposed.
    if (const auto& shown = wizard.placesToShow()) {
        fEditor->selectPair(shown->row);
        fEditor->proposals().propose(fDocument->pairId(shown->row), shown->places);
    }
}

TPreviewWindow* TfrmMain::preview() const {
    return fPreview;
}

void TfrmMain::preparePreview() {
    // Does nothing where the preview cannot start.
    if (TPreviewEngine::canStart())
        fPreviewEngine->prepare();
}

// The preview stays open beside the editor; playing again plays the project as it is now.
void TfrmMain::play(int startRow) {
    // The web engine would end the whole program rather than start.
    if (!TPreviewEngine::canStart()) {
        // Warns and returns instead of starting the preview.
        Prompter().message(this, QMessageBox::Warning, LangText(Text::PreviewAsRoot),
                           QMessageBox::Ok);
        return;
    }
    // One preview window is reused while it exists; WA_DeleteOnClose deletes it when the user
    // closes it.
    if (!fPreview) {
        fPreview =
            new TPreviewWindow([this] { return fDocument->snapshot(); }, *fPreviewEngine, this);
        fPreview->setAttribute(Qt::WA_DeleteOnClose);
    }
    fPreview->play(startRow);
    // Showing, raising and activating bring an existing preview to the front as well as a new one.
    fPreview->show();
    fPreview->raise();
    fPreview->activateWindow();
}

} // namespace quarmel
