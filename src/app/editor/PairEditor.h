#pragma once

#include "editor/EditCommands.h"
#include "model/DifferenceInfo.h"

#include <QUndoStack>
#include <QWidget>
#include <memory>
#include <vector>

class QAction;
class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace quarmel {

class TPictureView;
class TProposals;

// The pairs of the open project: the pair list on the left, the selected pair's two pictures
// with their difference marks on the right, the pair, picture and difference commands, the
// marking mode and the edit history. Every change to the pairs can be undone.
class TPairEditor : public QWidget, private TPairRows {
    Q_OBJECT
public:
    explicit TPairEditor(QWidget* parent = nullptr);
    ~TPairEditor() override;

    // Shows these pairs instead of the ones shown, the last one selected; the edit history
    // starts anew.
    void setPairs(const std::vector<TDifferenceInfo>& pairs);
    // The pairs in list order; the list keeps owning them.
    TDifferenceInfoPool collectPairs() const;
    int pairCount() const;
    // The row of the selected pair; -1 when none is.
    int currentPairIndex() const;
    TDifferenceInfo* selectedPair() const;

    // Ends the marking mode on both views.
    void endMarking();
    // Brings the commands' states and the start panel up to date, and says so by stateChanged.
    void updateCommands();
    // A command of the editor by its name, such as "actAddPair" or "actUndo".
    QAction* action(const QString& name) const;
    // Adds a pair, asking its name.
    void addPair();
    // Adds the pairs at the end of the list as one step of the edit history; a name that is
    // taken is asked anew, and cancelling that adds none.
    void addPairs(std::vector<TDifferenceInfo> pairs);
    // Makes the file the picture of the selected pair's left or right side, as Set image does.
    void setPicture(bool left, const QString& fileName);
    // The differences the detector proposes, until accepted or rejected.
    TProposals& proposals() const { return *fProposals; }

    // The pair list; commands added to it show in its context menu.
    QListWidget* pairList() const { return tvList; }
    TPictureView* leftView() const;
    TPictureView* rightView() const;
    QToolButton* addLeftDifferenceButton() const;
    QToolButton* addRightDifferenceButton() const;
    // The links shown over the empty pair list.
    QWidget* startPanel() const { return pnlStart; }

signals:
    // The user or the edit history changed the pairs.
    void pairsEdited();
    // The number of pairs, the selection or the commands' states may have changed.
    void stateChanged();
    // The user followed the start panel's link to the demo project.
    void demoRequested();

private:
    struct Side;

    void createCommands();
    // The proposed differences and the drops of files.
    void createHelpers();
    QWidget* createPairList();
    QWidget* createWorkArea();
    QWidget* createSide(Side& side);

    void renamePair();
    void deletePair();
    QString askPairName(const QString& initial);
    bool pairNameExists(const QString& name) const;
    void selectionChanged();
    void showSelectedPair();
    void showSelectedPairReporting();
    int selectedRow() const;

    void setImage(Side& side);
    void setPicture(Side& side, const QString& fileName);
    void acceptDifferences(const std::vector<Rect>& rects);
    void clearImage(Side& side);
    void deleteDifferences(Side& side);
    void startMarking(bool marking);
    void markDrawn(Side& side, const Rect& rect);
    void markChanged(Side& side, int index, const Rect& rect);
    // One drag of a mark is one step of the edit history.
    void markDragged(int index, const Rect& before);
    Side& otherSide(const Side& side);
    void clearViews();

    void replacePair(int row, const TDifferenceInfo& pair) override;
    void insertPair(int row, const TDifferenceInfo& pair) override;
    void removePair(int row) override;
    void insertPairs(int row, const std::vector<TDifferenceInfo>& pairs) override;
    void removePairs(int row, int count) override;

    QListWidget* tvList = nullptr;
    QWidget* pnlStart = nullptr;
    std::unique_ptr<Side> fLeft;
    std::unique_ptr<Side> fRight;
    QListWidgetItem* FselectedItem = nullptr;
    QUndoStack fHistory;
    TProposals* fProposals = nullptr;
};

} // namespace quarmel
