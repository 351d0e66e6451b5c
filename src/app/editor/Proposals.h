#pragma once

#include "detect/PairCheck.h"
#include "document/ProjectDocument.h"
#include "model/DifferenceInfo.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

class QPoint;
class QProgressDialog;
class QWidget;

namespace quarmel {

class TDifferenceMark;
class TPictureView;

// Differences the detector proposes for the editor's pairs, kept until the user accepts or
// rejects them. A proposal is none of its pair's differences: it is neither saved nor
// published. The selected pair's proposals show on both views in a look of their own, above
// the marks; the user accepts or rejects each (its context menu, or Enter and Del with it
// selected), moves and resizes them like marks, or accepts or rejects all of the pair's.
// Checking the pairs proposes the places where a pair's pictures differ and no mark covers
// them, and notes the marks on places where they do not differ; the pairs with either need a
// look. The commands actFindDifferences, actFindAllDifferences, actCheckPairs,
// actAcceptProposals and actRejectProposals are made as children of the owner.
class TProposals : public QObject {
    Q_OBJECT
public:
    // How proposals reach the editor's pairs.
    struct Host {
        // The selected pair; none (0) when no pair is.
        std::function<PairId()> current;
        // Adds accepted differences to the selected pair, one step of the edit history.
        std::function<void(const std::vector<Rect>&)> accept;
    };

    TProposals(QWidget& owner, const ProjectDocument& document, TPictureView& left,
               TPictureView& right, Host host);
    ~TProposals() override;

    // Starts proposing the new differences of the pairs of rows, replacing their earlier
    // proposals. The search runs on a worker, the window going on meanwhile: under a busy
    // cursor for one pair, with a progress dialog that can stop it for several. Each pair's
    // proposals come as soon as they are found, unless the pair changed meanwhile (its pictures
    // or its differences) or left the list: then the search drops them. Stopping keeps what
    // came. At the end the failures are reported (with one pair the reason alone; with several,
    // pairs without both pictures are passed over and the reasons come together), or that
    // nothing new was found. Nothing starts while a search runs.
    void find(const std::vector<int>& rows);
    // Starts checking the marks of the pairs of rows as find searches them: the unmarked
    // places become the pairs' proposals, and the marks on no difference are noted.
    void check(const std::vector<int>& rows);
    // The places become the pair's proposals, replacing its earlier ones.
    void propose(PairId pair, std::vector<Rect> places);
    // The kept results of checks, shared with other checks of the project's pairs.
    PairChecker& checker() { return fChecker; }
    // A search runs; its results are still to come.
    bool isFinding() const { return !fSearched.empty(); }
    // Shows the proposals of the pair on the views, and the marks its check found on no
    // difference outlined; none for no pair (0).
    void show(PairId pair);
    // Outlines again the selected pair's marks its check found on no difference, after its
    // marks changed.
    void showEmptyMarks(PairId pair);
    // Drops the proposals of the pair (its pictures changed or it leaves the list).
    void forget(PairId pair);
    void forgetAll();
    std::vector<Rect> proposals(PairId pair) const;
    // The pair's marks the last check found on no difference, those still there.
    std::vector<Rect> emptyMarks(PairId pair) const;
    // The last check of the pair found places still proposed or marks still on no difference.
    bool needsLook(PairId pair) const;

    // The shown proposals at these positions become differences of the pair, or go.
    void accept(std::vector<int> indexes);
    void reject(std::vector<int> indexes);
    // Positions of the proposals selected on the view, in ascending order.
    std::vector<int> selected(const TPictureView& view) const;
    void select(const TPictureView& view, int index);

    // The commands' states for the selected pair (none: 0), which may be searched when
    // comparable.
    void updateCommands(PairId pair, bool comparable);

signals:
    // Proposals were found, accepted or rejected, or went.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a search looks for.
    enum class Goal { Differences, UnmarkedPlaces };
    // What the worker finds for the pair at a position of the search.
    struct Found {
        std::size_t index = 0;
        std::vector<Rect> proposals;
        std::vector<Rect> emptyMarks;
        QString failure;
    };
    // A pair being searched, as it was when the search began; id is none (0) once the pair
    // changed pictures or left the list.
    struct Searched {
        PairId id;
        TDifferenceInfo pair;
    };

    void search(const std::vector<int>& rows, Goal goal);
    // The worker's answer for the pair at a position of a search or a check.
    static Found detected(const TDifferenceInfo& pair, std::size_t index);
    static Found checked(PairChecker& checker, const TDifferenceInfo& pair, std::size_t index);
    void found(const Found& result);
    void searchEnded();
    void stopSearch();
    void showMenu(int index, const QPoint& where);
    void adjusted(int side, int index, const Rect& rect);
    void clearShown();
    std::vector<int> all() const;

    QWidget& fOwner;
    const ProjectDocument& fDocument;
    std::array<TPictureView*, 2> fViews;
    Host fHost;
    std::map<PairId, std::vector<Rect>> fByPair;
    std::map<PairId, std::vector<Rect>> fEmptyMarks;
    // Pairs whose proposals or empty marks come from a check of their marks.
    std::set<PairId> fChecked;
    PairChecker fChecker;
    Goal fGoal = Goal::Differences;
    PairId fShownPair = 0;
    std::array<std::vector<QPointer<TDifferenceMark>>, 2> fShown;
    std::array<std::vector<QPointer<TDifferenceMark>>, 2> fFlags;

    QFutureWatcher<Found> fSearch;
    std::vector<Searched> fSearched;
    QPointer<QProgressDialog> fProgress;
    QStringList fFailures;
    // Of the search: the pairs answered (their proposals taken or their failures kept) and
    // the proposals taken.
    std::size_t fAnswered = 0;
    std::size_t fFoundCount = 0;
};

} // namespace quarmel
