#pragma once

#include "document/EditKind.h"
#include "document/ProjectDocument.h"
#include "model/DifferenceInfo.h"

#include <QWidget>
#include <memory>
#include <vector>

class QAction;
class QListView;
class QToolButton;

namespace quarmel {

class TPictureView;
class TViewControls;
class TProposals;

// The pairs of the open project's document: the pair list on the left, the selected pair's two
// pictures with their difference marks on the right, the pair, picture and difference
// commands and the marking mode. Every change is a command on the document's edit history;
// the list and the views follow the document.
class TPairEditor : public QWidget {
    Q_OBJECT
public:
    explicit TPairEditor(ProjectDocument& document, QWidget* parent = nullptr);
    ~TPairEditor() override;

    ProjectDocument& document() const { return fDocument; }
    // Replaces the document's pairs with these, its other values kept; the edit history
    // starts anew and the first pair is selected.
    void setPairs(std::vector<TDifferenceInfo> pairs);
    int pairCount() const { return fDocument.pairCount(); }
    // The row of the selected pair; -1 when none is.
    int currentPairIndex() const;
    // Selects the pair of row and shows it.
    void selectPair(int row);
    // The selected pair; null when none is.
    const TDifferenceInfo* selectedPair() const;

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
    QListView* pairList() const { return tvList; }
    TPictureView* leftView() const;
    TPictureView* rightView() const;
    QToolButton* addLeftDifferenceButton() const;
    QToolButton* addRightDifferenceButton() const;
    // The links shown over the empty pair list.
    QWidget* startPanel() const { return pnlStart; }
    // Zoom, linking and the other View commands over the two pictures.
    TViewControls& viewControls() const { return *fViewControls; }

signals:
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
    // Records a change to the selected pair as one step of the edit history.
    void changeSelectedPair(const TDifferenceInfo& after, EditId kind);
    // Pushes a command the user's edit made; the views show it already or follow it now.
    void pushEdit(QUndoCommand* command);

    void setImage(Side& side);
    void setPicture(Side& side, const QString& fileName);
    void acceptDifferences(const std::vector<Rect>& rects);
    void clearImage(Side& side);
    void deleteDifferences(Side& side);
    void startMarking(bool marking);
    void markDrawn(Side& side, const Rect& rect, bool more);
    // Moves the selected marks of the side, and their twins, by a key press.
    void moveMarks(Side& side, int dx, int dy);
    void markChanged(Side& side, int index, const Rect& rect);
    // One drag of a mark is one step of the edit history.
    void markDragged(int index);
    Side& otherSide(const Side& side);
    void clearViews();

    // Following the document.
    void followDocument();
    void documentReset();
    void pairsInserted(int row, int count);
    void pairsAboutToBeRemoved(int row, int count);
    void pairsRemoved();
    void pairAboutToChange(int row);
    void pairChanged(int row);
    // Makes the marks of the views those of the shown pair, keeping what is unchanged.
    void showMarks();

    ProjectDocument& fDocument;
    QListView* tvList = nullptr;
    QWidget* pnlStart = nullptr;
    std::unique_ptr<Side> fLeft;
    std::unique_ptr<Side> fRight;
    TViewControls* fViewControls = nullptr;
    // The pair the views show, by identity and as they show it; none (0) when no pair is.
    PairId fShownId = 0;
    TDifferenceInfo fShown;
    // A pair about to change, as it was.
    TDifferenceInfo fChanging;
    // A command of the user's is being pushed: its change needs no scrolling to.
    bool fPushing = false;
    TProposals* fProposals = nullptr;
};

} // namespace quarmel
