#include "editor/MainWindow.h"

#include "designer/InterfaceDialog.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/Prompter.h"
#include "dialogs/SetAndroidSdkDialog.h"
#include "editor/PictureView.h"
#include "lang/FormTranslator.h"
#include "lang/LangStrings.h"
#include "model/ProjectFile.h"
#include "publish/FindDifferencePublish.h"
#include "settings/User.h"
#include "tools/JavaRuntime.h"
#include "util/AppUtils.h"
#include "util/Error.h"
#include "wizard/PublishWizard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace quarmel {

namespace {

// A list item owns the pair it shows.
class TPairItem : public QListWidgetItem {
public:
    explicit TPairItem(const TDifferenceInfo& pair)
        : QListWidgetItem(pair.caption, nullptr, UserType)
        , fPair(pair) {}
    TDifferenceInfo& pair() { return fPair; }

private:
    TDifferenceInfo fPair;
};

TDifferenceInfo& pairOf(QListWidgetItem* item) {
    return static_cast<TPairItem*>(item)->pair();
}

// Names are compared with the letters A to Z in either case alike; every other character,
// accented letters included, must match exactly.
bool sameName(const QString& a, const QString& b) {
    return LowerAsciiLetters(a) == LowerAsciiLetters(b);
}

struct CommandText {
    const char* name;
    const char* caption;
    const char* hint;
    QKeySequence shortcut;
    const char* icon = nullptr;
};

const CommandText Commands[] = {
    {"actNewProject", "New application", "", QKeySequence(Qt::CTRL | Qt::Key_N)},
    {"actRenameProject", "Rename application", "", {}},
    {"actLoadProject", "Load project", "Load project from config file",
     QKeySequence(Qt::CTRL | Qt::Key_L), "load"},
    {"actSaveProject", "Save project", "Save project as a config file.",
     QKeySequence(Qt::CTRL | Qt::Key_S), "save"},
    {"actSaveProjectAs", "Save project as..", "", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
    {"actInterface", "&Config", "Set game info and interface", {}, "config"},
    {"actExit", "Exit", "", {}},
    {"actAddPair", "Add a &pair", "Add an image pair", QKeySequence(Qt::CTRL | Qt::Key_P),
     "addpair"},
    {"actRenamePair", "Rename pair", "Rename selected image pair (F2)", QKeySequence(Qt::Key_F2)},
    {"actDeletePair", "Delete pair", "Delete selected image pair (Del)",
     QKeySequence(Qt::Key_Delete)},
    {"actSetLeftImage", "Set left image", "Set image for the left side", {}, "setimage"},
    {"actClearLeftImage", "Clear left image", "Clear image of the left side", {}, "clearimage"},
    {"actDeleteLeftDif",
     "Delete left difference",
     "Delete selected difference flag",
     {},
     "deletedifference"},
    {"actSetRightImage", "Set right image", "Set image for the right side", {}, "setimage"},
    {"actClearRightImage", "Clear right image", "Clear image of the right side", {}, "clearimage"},
    {"actDeleteRightDif",
     "Delete right difference",
     "Delete selected difference flag",
     {},
     "deletedifference"},
    {"actBuild", "&Build", "Build as an android application", QKeySequence(Qt::CTRL | Qt::Key_B),
     "build"},
    {"actSetAndroidSDKPath", "Set android SDK path", "", {}},
    {"actHelp", "Help", "Help", QKeySequence(Qt::Key_F1), "help"},
    {"actAbout", "About", "About", {}},
    {"actContact", "Contact us..", "Contact us..", {}},
};

QIcon programIcon(const char* name) {
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

QString templateIcon() {
    return ProgramFolder() + QStringLiteral("Resources/ReraZerorazodoDuRaz/res/drawable/icon.png");
}

QString folderOf(const QString& path) {
    return path.isEmpty() ? QString() : ExtractFilePath(path);
}

// A file of the program's own (the demo, say): never written to, as the program folder may be
// shared or read-only.
bool isInProgramFolder(const QString& file) {
    const QString folder = QFileInfo(ProgramFolder()).canonicalFilePath();
    const QString path = QFileInfo(file).canonicalFilePath();
    return !path.isEmpty() && path.startsWith(IncludePathDelimiter(folder));
}

// Where two versions of a pair differ in their differences: the first difference that is not
// the same, as it is in after (or in before, when after has no more); none when all are equal.
std::optional<Rect> changedDifference(const TDifferenceInfo& before, const TDifferenceInfo& after) {
    const std::vector<Rect>& was = before.differences();
    const std::vector<Rect>& is = after.differences();
    const auto [first, second] = std::mismatch(was.begin(), was.end(), is.begin(), is.end());
    if (second != is.end())
        return *second;
    if (first != was.end())
        return *first;
    return std::nullopt;
}

void showError(QWidget* parent, const QString& message) {
    Prompter().message(parent, QMessageBox::Critical, message, QMessageBox::Ok);
}

} // namespace

// What the window holds for the left or the right picture.
struct TfrmMain::Side {
    TPictureView* view = nullptr;
    QToolButton* addButton = nullptr;
    QString TDifferenceInfo::*image = nullptr;
    QString TUser::*startFolder = nullptr;
    QString setName, clearName, deleteName;
};

TfrmMain::TfrmMain(QWidget* parent)
    : QMainWindow(parent)
    , fLeft(std::make_unique<Side>())
    , fRight(std::make_unique<Side>()) {
    setObjectName(QStringLiteral("frmMain"));
    FindJre();
    QDir().mkpath(GetProjectsFolder());

    *fLeft = {nullptr,
              nullptr,
              &TDifferenceInfo::image1,
              &TUser::leftImage,
              QStringLiteral("actSetLeftImage"),
              QStringLiteral("actClearLeftImage"),
              QStringLiteral("actDeleteLeftDif")};
    *fRight = {nullptr,
               nullptr,
               &TDifferenceInfo::image2,
               &TUser::rightImage,
               QStringLiteral("actSetRightImage"),
               QStringLiteral("actClearRightImage"),
               QStringLiteral("actDeleteRightDif")};
    createActions();
    createMenus();
    createToolBar();

    auto* splitter = new QSplitter(this);
    splitter->addWidget(createPairList());
    splitter->addWidget(createWorkArea());
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({225, 783});
    setCentralWidget(splitter);
    statusBar()->setObjectName(QStringLiteral("stbMain"));
    resize(1008, 758);
}

TfrmMain::~TfrmMain() = default;

QAction* TfrmMain::action(const QString& name) const {
    return findChild<QAction*>(name);
}

void TfrmMain::createActions() {
    for (const CommandText& command : Commands) {
        auto* act = new QAction(QString::fromUtf8(command.caption), this);
        act->setObjectName(QString::fromLatin1(command.name));
        act->setToolTip(QString::fromUtf8(command.hint));
        act->setStatusTip(QString::fromUtf8(command.hint));
        act->setShortcut(command.shortcut);
        if (command.icon)
            act->setIcon(programIcon(command.icon));
    }
    const auto on = [this](const char* name, auto handler) {
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, [this, handler] {
            try {
                (this->*handler)();
            } catch (const Error& error) {
                showError(this, error.message());
            }
        });
    };
    on("actNewProject", &TfrmMain::newProject);
    on("actRenameProject", &TfrmMain::renameProject);
    on("actLoadProject", &TfrmMain::loadProject);
    on("actSaveProject", &TfrmMain::saveProject);
    on("actSaveProjectAs", &TfrmMain::saveProjectAs);
    on("actAddPair", &TfrmMain::addPair);
    on("actRenamePair", &TfrmMain::renamePair);
    on("actDeletePair", &TfrmMain::deletePair);
    // Exit is closing the window: the same unsaved-changes question, the settings saved.
    connect(action(QStringLiteral("actExit")), &QAction::triggered, this, &QWidget::close);
    for (Side* side : {fLeft.get(), fRight.get()}) {
        const auto guarded = [this](auto work) {
            return [this, work] {
                try {
                    work();
                } catch (const Error& error) {
                    showError(this, error.message());
                }
            };
        };
        connect(action(side->setName), &QAction::triggered, this,
                guarded([this, side] { setImage(*side); }));
        connect(action(side->clearName), &QAction::triggered, this,
                guarded([this, side] { clearImage(*side); }));
        connect(action(side->deleteName), &QAction::triggered, this,
                guarded([this, side] { deleteDifferences(*side); }));
    }
    connect(action(QStringLiteral("actHelp")), &QAction::triggered, this,
            [] { ShellOpen(ProgramFolder() + LangText(Text::HelpIndex)); });
    connect(action(QStringLiteral("actContact")), &QAction::triggered, this,
            [] { ShellOpen(LangText(Text::ContactPage)); });
    connect(action(QStringLiteral("actAbout")), &QAction::triggered, this, &ShowAboutBox);
    on("actBuild", &TfrmMain::build);
    connect(action(QStringLiteral("actInterface")), &QAction::triggered, this, [this] {
        TfrmInterface dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            saveSettingsReporting();
    });
    connect(action(QStringLiteral("actSetAndroidSDKPath")), &QAction::triggered, this, [this] {
        TfrmSetAndroidSDK dialog(this);
        dialog.exec();
    });
}

void TfrmMain::createMenus() {
    QAction* undo = fHistory.createUndoAction(this, QStringLiteral("Undo"));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = fHistory.createRedoAction(this, QStringLiteral("Redo"));
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcut(QKeySequence::Redo);
    const auto menu = [this](const QString& title, const QStringList& names) {
        QMenu* m = menuBar()->addMenu(title);
        for (const QString& name : names) {
            if (name == QLatin1String("-"))
                m->addSeparator();
            else
                m->addAction(action(name));
        }
    };
    menu(QStringLiteral("File"),
         {"actNewProject", "actRenameProject", "-", "actLoadProject", "actSaveProject",
          "actSaveProjectAs", "-", "actInterface", "-", "actExit"});
    menu(QStringLiteral("Edit"),
         {"actUndo", "actRedo", "-", "actAddPair", "actRenamePair", "actDeletePair", "-",
          "actSetLeftImage", "actClearLeftImage", "actDeleteLeftDif", "-", "actSetRightImage",
          "actClearRightImage", "actDeleteRightDif"});
    menu(QStringLiteral("Build"), {"actBuild", "actSetAndroidSDKPath"});
    menu(QStringLiteral("Help"), {"actHelp", "actAbout", "actContact"});
}

void TfrmMain::createToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Main"));
    bar->setObjectName(QStringLiteral("tbMain"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(28, 28));
    const std::pair<const char*, const char*> buttons[] = {{"actAddPair", nullptr},
                                                           {"-", nullptr},
                                                           {"actInterface", nullptr},
                                                           {"-", nullptr},
                                                           {"actLoadProject", "Load"},
                                                           {"actSaveProject", "Save"},
                                                           {"-", nullptr},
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
        connect(button, &QAction::triggered, command, &QAction::trigger);
        connect(command, &QAction::enabledChanged, button, &QAction::setEnabled);
    }
}

QWidget* TfrmMain::createPairList() {
    tvList = new QListWidget(this);
    tvList->setObjectName(QStringLiteral("tvList"));
    tvList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvList->setSelectionMode(QAbstractItemView::SingleSelection);
    tvList->setMinimumWidth(120);
    for (const char* name : {"actAddPair", "actRenamePair", "actDeletePair"})
        tvList->addAction(action(QString::fromLatin1(name)));
    for (const char* name : {"actRenamePair", "actDeletePair"})
        action(QString::fromLatin1(name))->setShortcutContext(Qt::WidgetShortcut);
    tvList->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(tvList, &QListWidget::currentItemChanged, this, &TfrmMain::selectionChanged);

    pnlStart = new QWidget(tvList->viewport());
    pnlStart->setObjectName(QStringLiteral("pnlStart"));
    pnlStart->setAutoFillBackground(true);
    QPalette white = pnlStart->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnlStart->setPalette(white);
    auto* links = new QVBoxLayout(pnlStart);
    const auto link = [this, links](const char* name, const char* text, auto handler) {
        auto* label =
            new QLabel(QStringLiteral("\u25B8 <a href=\"#\" style=\"color:#0645ad\">%1</a>")
                           .arg(QString::fromUtf8(text)),
                       pnlStart);
        label->setObjectName(QString::fromLatin1(name));
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &QLabel::linkActivated, this, [this, handler] {
            try {
                (this->*handler)();
            } catch (const Error& error) {
                showError(this, error.message());
            }
        });
        links->addWidget(label);
    };
    link("lnkAddPair", "Add new pair", &TfrmMain::addPair);
    link("lnkOpenDemo", "Open demo", &TfrmMain::openDemo);
    auto* centre = new QGridLayout(tvList->viewport());
    centre->addWidget(pnlStart, 0, 0, Qt::AlignCenter);
    return tvList;
}

QWidget* TfrmMain::createWorkArea() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("pnlWork"));
    area->setAutoFillBackground(true);
    QPalette white = area->palette();
    white.setColor(QPalette::Window, Qt::white);
    area->setPalette(white);
    auto* halves = new QHBoxLayout(area);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(4);
    halves->addWidget(createSide(*fLeft), 1);
    halves->addWidget(createSide(*fRight), 1);
    ievPreviewLeft = fLeft->view;
    ievPreviewRight = fRight->view;
    btnAddLeftDifference = fLeft->addButton;
    btnAddRightDifference = fRight->addButton;
    return area;
}

QWidget* TfrmMain::createSide(Side& side) {
    const bool left = &side == fLeft.get();
    auto* half = new QWidget(this);
    auto* column = new QVBoxLayout(half);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QToolBar(half);
    bar->setObjectName(left ? QStringLiteral("tbLeft") : QStringLiteral("tbRight"));
    bar->setIconSize(QSize(28, 28));
    bar->addAction(action(side.setName));
    bar->addAction(action(side.clearName));
    side.addButton = new QToolButton(bar);
    side.addButton->setObjectName(left ? QStringLiteral("btnAddLeftDifference")
                                       : QStringLiteral("btnAddRightDifference"));
    side.addButton->setCheckable(true);
    side.addButton->setText(QStringLiteral("Add difference"));
    side.addButton->setIcon(programIcon("adddifference"));
    side.addButton->setToolTip(QStringLiteral("Add difference"));
    connect(side.addButton, &QToolButton::toggled, this, &TfrmMain::startMarking);
    bar->addWidget(side.addButton);
    bar->addAction(action(side.deleteName));
    column->addWidget(bar);

    side.view = new TPictureView(half);
    side.view->setObjectName(left ? QStringLiteral("ievPreviewLeft")
                                  : QStringLiteral("ievPreviewRight"));
    connect(side.view, &TPictureView::markDrawn, this,
            [this, &side](const Rect& rect) { markDrawn(side, rect); });
    connect(side.view, &TPictureView::markChangedByUser, this,
            [this, &side](int index, const Rect& rect) { markChanged(side, index, rect); });
    connect(side.view, &TPictureView::markDragFinished, this, &TfrmMain::markDragged);
    connect(side.view, &TPictureView::markSelectionChanged, this, &TfrmMain::updateActions);
    column->addWidget(side.view, 1);
    return half;
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (fShown)
        return;
    fShown = true;
    TranslateForm(*this, QStringLiteral("uMain"));
    endMarking();
    startUpProject();
    updateTitle();
    updateActions();
}

void TfrmMain::startUpProject() {
    TUser& user = UserSettings();
    user.ApplicationName = QString::fromLatin1(TUser::DefaultApplicationName);
    user.PackagePrefix = QString::fromLatin1(TUser::DefaultPackagePrefix);
    user.packageName = MakeRandomName();
    user.applicationIcon = templateIcon();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!askToSaveChanges(Text::SaveChanges)) {
        event->ignore();
        return;
    }
    saveSettingsReporting();
    event->accept();
}

void TfrmMain::saveSettingsReporting() {
    try {
        UserSettings().SaveConfigs();
    } catch (const Error& error) {
        showError(this, error.message());
    }
}

// ---- Project commands ------------------------------------------------------------------

void TfrmMain::readProject(const QString& fileName) {
    const ProjectData project = ReadProjectFile(fileName);
    project.settings.ApplyTo(UserSettings());
    fHistory.clear();
    endMarking();
    fLeft->view->clearAll();
    fRight->view->clearAll();
    {
        const QSignalBlocker quiet(tvList);
        FselectedItem = nullptr;
        tvList->clear();
        for (const TDifferenceInfo& pair : project.pairs)
            appendPair(pair);
    }
    fProjectPath = fileName;
    updateTitle();
    updateActions();
    if (tvList->count() > 0)
        tvList->setCurrentRow(tvList->count() - 1);
}

void TfrmMain::writeProject(const QString& fileName) {
    const auto refresh = qScopeGuard([this] { updateActions(); });
    WriteProjectFile(fileName, ProjectSettings::From(UserSettings()), collectPairs().list());
    fProjectPath = fileName;
    updateTitle();
}

bool TfrmMain::askToSaveChanges(Text entry) {
    if (!fChanged)
        return true;
    const QString name = fProjectPath.trimmed().isEmpty()
                             ? QString::fromLatin1(TUser::DefaultApplicationName)
                             : ExtractFileName(fProjectPath);
    const auto answer =
        Prompter().message(this, QMessageBox::Question, LangText(entry, name),
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::No)
        return true;
    // Yes goes on only once the project is saved: a cancelled save dialog or a failed write
    // stops the command, and the changes stay.
    try {
        return saveProject();
    } catch (const Error& error) {
        showError(this, error.message());
        return false;
    }
}

bool TfrmMain::saveProject() {
    if (fProjectPath.isEmpty() || isInProgramFolder(fProjectPath))
        return saveProjectAs();
    writeProject(fProjectPath);
    setChanged(false);
    return true;
}

bool TfrmMain::saveProjectAs() {
    TUser& user = UserSettings();
    const QString folder = user.saveProjectFile.isEmpty() || isInProgramFolder(fProjectPath)
                               ? GetProjectsFolder()
                               : folderOf(user.saveProjectFile);
    const QString proposed =
        ExtractFileNameNoExt(fProjectPath.isEmpty() ? user.ApplicationName : fProjectPath);
    const QString fileName = Prompter().saveFileName(
        this, action(QStringLiteral("actSaveProjectAs"))->text(), folder + proposed,
        LangText(Text::ProjectFilter), QStringLiteral("xml"));
    if (fileName.isEmpty())
        return false;
    user.saveProjectFile = fileName;
    if (QFileInfo::exists(fileName) &&
        Prompter().message(this, QMessageBox::Question, LangText(Text::ReplaceProject, fileName),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    writeProject(fileName);
    setChanged(false);
    return true;
}

void TfrmMain::loadProject() {
    if (!askToSaveChanges(Text::SaveBeforeOpening))
        return;
    TUser& user = UserSettings();
    const QString folder =
        user.loadProjectFile.isEmpty() ? GetProjectsFolder() : folderOf(user.loadProjectFile);
    const QString fileName =
        Prompter().openFileName(this, action(QStringLiteral("actLoadProject"))->text(), folder,
                                LangText(Text::ProjectFilter));
    if (fileName.isEmpty())
        return;
    user.loadProjectFile = fileName;
    readProject(fileName);
    setChanged(false);
    updateActions();
}

void TfrmMain::openDemo() {
    readProject(ProgramFolder() + QStringLiteral("demo/demo.xml"));
    setChanged(false);
}

void TfrmMain::newProject() {
    if (!askToSaveChanges(Text::SaveChanges))
        return;
    resetProject();
}

void TfrmMain::resetProject() {
    endMarking();
    fHistory.clear();
    {
        const QSignalBlocker quiet(tvList);
        FselectedItem = nullptr;
        tvList->clear();
    }
    fLeft->view->clearAll();
    fRight->view->clearAll();
    statusBar()->clearMessage();
    startUpProject();
    TUser& user = UserSettings();
    user.VersionCode = 1;
    user.VersionName = QStringLiteral("1.0");
    fProjectPath.clear();
    updateTitle();
    setChanged(false);
    updateActions();
    user.SaveConfigs();
}

void TfrmMain::renameProject() {
    const QString name = Prompter().inputText(this, LangText(Text::ApplicationNamePrompt),
                                              UserSettings().ApplicationName, false);
    if (name.isEmpty())
        return;
    UserSettings().ApplicationName = name;
    updateTitle();
    if (!fProjectPath.isEmpty() && !isInProgramFolder(fProjectPath))
        RenameInProjectFile(fProjectPath, name);
}

void TfrmMain::setChanged(bool changed) {
    fChanged = changed;
    action(QStringLiteral("actSaveProject"))->setEnabled(changed);
}

void TfrmMain::updateTitle() {
    setWindowTitle(ProgramTitle() + u'-' + UserSettings().ApplicationName);
}

// ---- Dialog commands -------------------------------------------------------------------

void TfrmMain::build() {
    // The publisher works on a snapshot of the list; the pairs stay owned by the list, which
    // cannot change while the wizard is open.
    TfrmPublish wizard(this);
    TFindDifferencePublish publisher(collectPairs(), wizard.progressHandler());
    wizard.setPublisher(&publisher);
    wizard.setAdAds(true);
    const auto retitle = qScopeGuard([this] { updateTitle(); });
    wizard.exec();
}

// ---- Pair commands ---------------------------------------------------------------------

TDifferenceInfo* TfrmMain::selectedPair() const {
    return FselectedItem ? &pairOf(FselectedItem) : nullptr;
}

TDifferenceInfoPool TfrmMain::collectPairs() const {
    TDifferenceInfoPool pool;
    for (int i = 0; i < tvList->count(); ++i)
        pool.put(&pairOf(tvList->item(i)));
    return pool;
}

bool TfrmMain::pairNameExists(const QString& name) const {
    for (int i = 0; i < tvList->count(); ++i) {
        if (sameName(tvList->item(i)->text(), name))
            return true;
    }
    return false;
}

QString TfrmMain::askPairName(const QString& initial) {
    QString name = Prompter().inputText(this, LangText(Text::PairNamePrompt), initial, false);
    while (!name.isEmpty() && pairNameExists(name))
        name = Prompter().inputText(this, LangText(Text::PairNamePrompt), QString(), true);
    return name;
}

QListWidgetItem* TfrmMain::appendPair(const TDifferenceInfo& pair) {
    auto* item = new TPairItem(pair);
    tvList->addItem(item);
    return item;
}

void TfrmMain::addPair() {
    const QString name = askPairName(QString());
    if (name.isEmpty())
        return;
    TDifferenceInfo pair;
    pair.caption = name;
    fHistory.push(
        new TPairPresenceCommand(*this, tvList->count(), pair, true, QStringLiteral("Add pair")));
}

void TfrmMain::renamePair() {
    if (!FselectedItem)
        return;
    const QString name = askPairName(FselectedItem->text());
    if (name.isEmpty())
        return;
    const TDifferenceInfo before = pairOf(FselectedItem);
    TDifferenceInfo after = before;
    after.caption = name;
    fHistory.push(new TPairChangeCommand(*this, tvList->row(FselectedItem), before, after,
                                         QStringLiteral("Rename pair"), false));
}

void TfrmMain::deletePair() {
    if (!FselectedItem)
        return;
    if (Prompter().message(this, QMessageBox::Question,
                           LangText(Text::DeletePair, FselectedItem->text()),
                           QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    fHistory.push(new TPairPresenceCommand(*this, tvList->row(FselectedItem), pairOf(FselectedItem),
                                           false, QStringLiteral("Delete pair")));
}

void TfrmMain::selectionChanged() {
    QListWidgetItem* current = tvList->currentItem();
    if (current == FselectedItem)
        return;
    FselectedItem = current;
    showSelectedPairReporting();
    updateActions();
}

void TfrmMain::showSelectedPairReporting() {
    try {
        showSelectedPair();
    } catch (const Error& error) {
        showError(this, error.message());
    }
}

void TfrmMain::showSelectedPair() {
    endMarking();
    fLeft->view->clearAll();
    fRight->view->clearAll();
    const TDifferenceInfo* pair = selectedPair();
    if (!pair)
        return;
    QString failure;
    for (Side* side : {fLeft.get(), fRight.get()}) {
        const QString& file = pair->*side->image;
        try {
            if (!file.isEmpty())
                side->view->loadPicture(file);
        } catch (const Error& error) {
            failure = failure.isEmpty() ? error.message() : failure;
        }
        for (const Rect& rect : pair->differences())
            side->view->addDifferenceMark(rect);
    }
    if (!failure.isEmpty())
        throw Error(failure);
}

// ---- Pictures and differences ----------------------------------------------------------

TfrmMain::Side& TfrmMain::otherSide(const Side& side) {
    return &side == fLeft.get() ? *fRight : *fLeft;
}

void TfrmMain::setImage(Side& side) {
    const auto refresh = qScopeGuard([this] { updateActions(); });
    TUser& user = UserSettings();
    const QString fileName =
        Prompter().openFileName(this, action(side.setName)->text(),
                                folderOf(user.*side.startFolder), LangText(Text::PictureFilter));
    setChanged(true);
    // Both picture dialogs start where the last picture was chosen: a pair's two pictures
    // usually lie together.
    if (!fileName.isEmpty())
        user.leftImage = user.rightImage = fileName;
    TDifferenceInfo* pair = selectedPair();
    if (fileName.isEmpty() || !pair)
        return;
    const TDifferenceInfo before = *pair;
    side.view->loadPicture(fileName);
    pair->*side.image = fileName;
    recordChange(before, QStringLiteral("Set picture"));
}

void TfrmMain::clearImage(Side& side) {
    if (TDifferenceInfo* pair = selectedPair()) {
        const TDifferenceInfo before = *pair;
        pair->*side.image = QString();
        recordChange(before, QStringLiteral("Clear picture"));
    }
    side.view->clearPicture();
    setChanged(true);
    updateActions();
}

void TfrmMain::deleteDifferences(Side& side) {
    const std::vector<int> doomed = side.view->selectedMarks();
    TDifferenceInfo* pair = selectedPair();
    if (!doomed.empty() && pair) {
        const TDifferenceInfo before = *pair;
        side.view->removeMarks(doomed);
        otherSide(side).view->removeMarks(doomed);
        for (auto index = doomed.rbegin(); index != doomed.rend(); ++index)
            pair->removeDifference(*index);
        recordChange(before, QStringLiteral("Delete differences"));
        setChanged(true);
    }
    updateActions();
}

void TfrmMain::startMarking(bool marking) {
    if (!marking) {
        endMarking();
        return;
    }
    fLeft->view->setMarkingMode(true);
    fRight->view->setMarkingMode(true);
}

void TfrmMain::endMarking() {
    for (Side* side : {fLeft.get(), fRight.get()}) {
        side->view->setMarkingMode(false);
        if (side->addButton) {
            const QSignalBlocker quiet(side->addButton);
            side->addButton->setChecked(false);
        }
    }
}

void TfrmMain::markDrawn(Side& side, const Rect& rect) {
    endMarking();
    otherSide(side).view->addDifferenceMark(rect);
    if (TDifferenceInfo* pair = selectedPair()) {
        const TDifferenceInfo before = *pair;
        pair->addDifference(rect);
        recordChange(before, QStringLiteral("Add difference"));
    }
    setChanged(true);
    updateActions();
}

void TfrmMain::markChanged(Side& side, int index, const Rect& rect) {
    otherSide(side).view->setMarkRect(index, rect);
    if (TDifferenceInfo* pair = selectedPair())
        pair->setDifference(index, rect);
    setChanged(true);
    updateActions();
}

void TfrmMain::markDragged(int index, const Rect& before) {
    if (const TDifferenceInfo* pair = selectedPair()) {
        TDifferenceInfo unchanged = *pair;
        unchanged.setDifference(index, before);
        recordChange(unchanged, QStringLiteral("Move difference"));
    }
}

// ---- Edit history ----------------------------------------------------------------------

void TfrmMain::recordChange(const TDifferenceInfo& before, const QString& text) {
    fHistory.push(new TPairChangeCommand(*this, tvList->row(FselectedItem), before, *selectedPair(),
                                         text, true));
}

void TfrmMain::replacePair(int row, const TDifferenceInfo& pair) {
    QListWidgetItem* item = tvList->item(row);
    const std::optional<Rect> changed = changedDifference(pairOf(item), pair);
    pairOf(item) = pair;
    item->setText(pair.caption);
    setChanged(true);
    if (item == FselectedItem) {
        // The views are filled again where they were.
        const QPoint left = fLeft->view->scrollPosition();
        const QPoint right = fRight->view->scrollPosition();
        showSelectedPairReporting();
        fLeft->view->setScrollPosition(left);
        fRight->view->setScrollPosition(right);
    } else {
        tvList->setCurrentItem(item);
    }
    if (changed) {
        fLeft->view->showArea(*changed);
        fRight->view->showArea(*changed);
    }
    updateActions();
}

void TfrmMain::insertPair(int row, const TDifferenceInfo& pair) {
    auto* item = new TPairItem(pair);
    tvList->insertItem(row, item);
    setChanged(true);
    tvList->setCurrentItem(item);
    updateActions();
}

void TfrmMain::removePair(int row) {
    endMarking();
    QListWidgetItem* doomed = tvList->item(row);
    if (doomed == FselectedItem)
        FselectedItem = nullptr;
    delete doomed; // the list selects another item, which shows its pair
    setChanged(true);
    if (tvList->count() == 0) {
        fLeft->view->clearAll();
        fRight->view->clearAll();
    } else if (!FselectedItem) {
        selectionChanged();
    }
    updateActions();
}

void TfrmMain::updateActions() {
    const bool empty = tvList->count() == 0;
    const bool selected = FselectedItem != nullptr;
    const auto enable = [this](const QString& name, bool enabled) {
        action(name)->setEnabled(enabled);
    };
    pnlStart->setVisible(empty);
    enable(QStringLiteral("actBuild"), !empty);
    enable(QStringLiteral("actSaveProjectAs"), !empty);
    if (empty) {
        setChanged(false);
        for (Side* side : {fLeft.get(), fRight.get()}) {
            side->addButton->setEnabled(false);
            enable(side->setName, false);
            enable(side->clearName, false);
            enable(side->deleteName, false);
        }
        enable(QStringLiteral("actDeletePair"), false);
        return;
    }
    enable(QStringLiteral("actDeletePair"), selected);
    const bool bothPictures = fLeft->view->hasPicture() && fRight->view->hasPicture();
    for (Side* side : {fLeft.get(), fRight.get()}) {
        side->addButton->setEnabled(selected && bothPictures);
        enable(side->setName, selected);
        if (selected) {
            enable(side->clearName, side->view->hasPicture());
            enable(side->deleteName,
                   side->view->hasPicture() && !side->view->selectedMarks().empty());
        }
    }
}

} // namespace quarmel
