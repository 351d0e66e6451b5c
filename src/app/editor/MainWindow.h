#pragma once

#include <QMainWindow>
#include <QPointer>

class QAction;

namespace quarmel {

class ProjectDocument;
class TAutosave;
class TPairEditor;
class TPreviewEngine;
class TPreviewWindow;
class TProjectCommands;
class TRecentProjects;

// The editor's main window: the menus, the toolbar and the window's own commands (the
// designer, the build, help) around the pair editor, with the project commands.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    ProjectDocument& document() const { return *fDocument; }
    TPairEditor& pairEditor() const { return *fEditor; }
    TProjectCommands& projectCommands() const { return *fProject; }
    TAutosave& autosave() const { return *fAutosave; }
    TRecentProjects& recentProjects() const { return *fRecent; }
    // A command of the window, the pair editor or the project, by its name, such as
    // "actSaveProject".
    QAction* action(const QString& name) const;
    // The game preview, while it is open.
    TPreviewWindow* preview() const;
    // Starts the game preview's web engine ahead of the first Play, where it can start; the
    // program does so once the editor is idle after start.
    void preparePreview();
    // Offers the recovery copies of editors that ended without closing.
    void offerRecovery();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createCommands();
    void createMenus();
    void createToolBar();
    void createZoomStatus();
    void build();
    void play(int startRow);
    void saveSettingsReporting();
    void updateTitle();
    void updateCommands();

    ProjectDocument* fDocument;
    TPairEditor* fEditor;
    TProjectCommands* fProject;
    TPreviewEngine* fPreviewEngine;
    QPointer<TPreviewWindow> fPreview;
    TAutosave* fAutosave;
    TRecentProjects* fRecent;
    bool fShown = false;
};

} // namespace quarmel
