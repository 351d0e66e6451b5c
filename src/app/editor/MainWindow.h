#pragma once

#include "editor/EditCommands.h"
#include "lang/Text.h"
#include "model/DifferenceInfo.h"

#include <QMainWindow>
#include <QUndoStack>

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class QWidget;

namespace quarmel {

class TPictureView;

// The editor's main window: the pair list on the left, the selected pair's two pictures with
// their difference marks on the right, and the project, pair and publishing commands.
class TfrmMain : public QMainWindow, private TPairListEditor {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The open project's file; empty for a project never saved or loaded.
    const QString& projectPath() const { return fProjectPath; }
    // Whether the project has changes that are not saved.
    bool isChanged() const { return fChanged; }

    // Replaces the open project with the one in the file. Raises Error, changing nothing, when
    // the file cannot be read.
    void readProject(const QString& fileName);
    // Writes the open project to the file. Raises Error when the file cannot be written.
    void writeProject(const QString& fileName);

    // The pairs in list order; the list keeps owning them.
    TDifferenceInfoPool collectPairs() const;
    TDifferenceInfo* selectedPair() const;
    QListWidget* pairList() const { return tvList; }
    TPictureView* leftView() const { return ievPreviewLeft; }
    TPictureView* rightView() const { return ievPreviewRight; }
    QToolButton* addLeftDifferenceButton() const { return btnAddLeftDifference; }
    QToolButton* addRightDifferenceButton() const { return btnAddRightDifference; }
    QWidget* startPanel() const { return pnlStart; }
    // A command of the window by its name, such as "actSaveProject".
    QAction* action(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Side;

    void createActions();
    void createMenus();
    void createToolBar();
    QWidget* createPairList();
    QWidget* createWorkArea();
    QWidget* createSide(Side& side);
    void startUpProject();

    // Project commands.
    void newProject();
    void loadProject();
    bool saveProject();
    bool saveProjectAs();
    void renameProject();
    void openDemo();
    void resetProject();
    // The unsaved-changes question; false when the user cancelled the command.
    bool askToSaveChanges(Text entry);
    void setChanged(bool changed);
    void updateTitle();
    void saveSettingsReporting();

    // Dialog commands.
    void build();

    // Pair commands.
    void addPair();
    void renamePair();
    void deletePair();
    QString askPairName(const QString& initial);
    bool pairNameExists(const QString& name) const;
    QListWidgetItem* appendPair(const TDifferenceInfo& pair);
    void selectionChanged();
    void showSelectedPair();

    // Picture and difference commands of one side.
    void setImage(Side& side);
    void clearImage(Side& side);
    void deleteDifferences(Side& side);
    void startMarking(bool marking);
    void endMarking();
    void markDrawn(Side& side, const Rect& rect);
    void markChanged(Side& side, int index, const Rect& rect);
    // One drag of a mark is one step of the edit history.
    void markDragged(int index, const Rect& before);
    Side& otherSide(const Side& side);

    void updateActions();

    // The edit history: every change to the pairs can be undone.
    void replacePair(int row, const TDifferenceInfo& pair) override;
    void insertPair(int row, const TDifferenceInfo& pair) override;
    void removePair(int row) override;
    // Records a change of the selected pair that is already on screen.
    void recordChange(const TDifferenceInfo& before, const QString& text);
    void showSelectedPairReporting();

    QListWidget* tvList = nullptr;
    QWidget* pnlStart = nullptr;
    TPictureView* ievPreviewLeft = nullptr;
    TPictureView* ievPreviewRight = nullptr;
    QToolButton* btnAddLeftDifference = nullptr;
    QToolButton* btnAddRightDifference = nullptr;
    std::unique_ptr<Side> fLeft;
    std::unique_ptr<Side> fRight;
    QListWidgetItem* FselectedItem = nullptr;
    QUndoStack fHistory;
    QString fProjectPath;
    bool fChanged = false;
    bool fShown = false;
};

} // namespace quarmel
