#pragma once

#include <QMainWindow>

class QAction;

namespace quarmel {

class TPairEditor;
class TProjectCommands;

// The editor's main window: the menus, the toolbar and the window's own commands (the
// designer, the build, help) around the pair editor, with the project commands.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    TPairEditor& pairEditor() const { return *fEditor; }
    TProjectCommands& projectCommands() const { return *fProject; }
    // A command of the window, the pair editor or the project, by its name, such as
    // "actSaveProject".
    QAction* action(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createCommands();
    void createMenus();
    void createToolBar();
    void createZoomStatus();
    void build();
    void saveSettingsReporting();
    void updateTitle();
    void updateCommands();

    TPairEditor* fEditor;
    TProjectCommands* fProject;
    bool fShown = false;
};

} // namespace quarmel
