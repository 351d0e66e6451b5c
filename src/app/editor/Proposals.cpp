/*
 * Finds proposed differences for pairs on a worker thread and shows them as marks over both
 * picture views of the host's current pair. search copies each chosen pair into fSearched and runs
 * detection or checking in the background; found files each result by pair id as it arrives, and
 * searchEnded restores the cursor or progress dialog and reports the outcome. show rebuilds the
 * overlay marks from that store. Each proposal has a mark on each side at the same position, kept
 * in step by adjusted. Accept and reject, from the menu, the keys or the commands, take positions
 * of the shown pair's proposals; accepted places go to the host.
 */
#include "editor/Proposals.h"

#include "detect/DifferenceDetector.h"
#include "dialogs/ErrorGuard.h"
#include "dialogs/Prompter.h"
#include "editor/CommandTable.h"
#include "editor/DifferenceMark.h"
#include "editor/PictureView.h"
#include "lang/LangStrings.h"
#include "util/Error.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsSceneContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QProgressDialog>
#include <QtConcurrent>
#include <algorithm>
#include <numeric>

namespace quarmel {

namespace {

// Looked up by name in the constructor, in search and in updateCommands.
const CommandText ProposalCommands[] = {
    {"actFindDifferences", "Find differences", "Propose the differences of the selected pair",
     QKeySequence(Qt::CTRL | Qt::Key_D)},
    {"actFindAllDifferences", "Find differences in all pairs",
     "Propose the differences of every pair", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
    {"actCheckPairs", "Check pairs",
     "Propose the differences no mark covers and show the marks on no difference, in every pair",
     QKeySequence(Qt::Key_F7)},
    {"actAcceptProposals",
     "Accept proposed differences",
     "Make all proposed differences of the pair its differences",
     {}},
    {"actRejectProposals",
     "Reject proposed differences",
     "Remove all proposed differences of the pair",
     {}},
};

// The outline of a mark on no difference.
const QColor EmptyMarkColour(200, 0, 200);

// A search of several pairs shows its progress once it has taken this long (milliseconds).
constexpr int ProgressDelay = 300;

// A proposal on a view: a mark of its own look that opens its menu by itself.
class TProposalMark : public TDifferenceMark {
public:
    using Menu = std::function<void(const TProposalMark&, const QPoint&)>;
    // Z value 1 keeps proposals under the empty-mark flags at 2.
    TProposalMark(const Rect& rect, Menu menu)
        : TDifferenceMark(rect)
        , fMenu(std::move(menu)) {
        setProposal(true);
        setZValue(1);
    }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override {
        // Accepting the event keeps it from going on to the view below; the menu opens at the
        // screen point of the click.
        event->accept();
        fMenu(*this, event->screenPos());
    }

private:
    Menu fMenu;
};

// A mark the last check found on no difference, outlined over the pair's own mark. It takes no
// clicks: the mark below stays the one the user edits.
class TEmptyMarkFlag : public TDifferenceMark {
public:
    // Not selectable, with no mouse buttons and no hover, so clicks and keys reach the pair's own
    // mark under it.
    explicit TEmptyMarkFlag(const Rect& rect)
        : TDifferenceMark(rect) {
        setFlag(ItemIsSelectable, false);
        setAcceptedMouseButtons(Qt::NoButton);
        setAcceptHoverEvents(false);
        setZValue(2);
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const Rect r = rect();
        QPen pen(EmptyMarkColour, 3, Qt::DotLine);
        pen.setCosmetic(true); // as wide at every zoom
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // normalized draws the outline even when Right is left of Left or Bottom above Top.
        painter->drawRect(QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)).normalized());
    }
};

} // namespace

// fViews[0] is the left view and fViews[1] the right; side numbers throughout index these and
// fShown and fFlags.
TProposals::TProposals(QWidget& owner, const ProjectDocument& document, TPictureView& left,
                       TPictureView& right, Host host)
    : QObject(&owner)
    , fOwner(owner)
    , fDocument(document)
    , fViews{&left, &right}
    , fHost(std::move(host)) {
    CreateCommands(owner, ProposalCommands);
    const auto on = [this](const char* name, std::function<void()> work) {
        OnTriggered(FindCommand(fOwner, QString::fromLatin1(name)), &fOwner, std::move(work));
    };
    on("actFindDifferences", [this] {
        // rowOf is negative when the host's current pair is not in the document, and then nothing
        // is searched.
        if (const int row = fDocument.rowOf(fHost.current()); row >= 0)
            find({row});
    });
    on("actFindAllDifferences", [this] {
        // Rows 0 to pairCount - 1, in order.
        std::vector<int> rows(static_cast<std::size_t>(fDocument.pairCount()));
        std::iota(rows.begin(), rows.end(), 0);
        find(rows);
    });
    on("actCheckPairs", [this] {
        std::vector<int> rows(static_cast<std::size_t>(fDocument.pairCount()));
        std::iota(rows.begin(), rows.end(), 0);
        check(rows);
    });
    // all() gives every position of the shown pair's proposals.
    on("actAcceptProposals", [this] { accept(all()); });
    on("actRejectProposals", [this] { reject(all()); });
    // The filter catches Enter, Return, Del and Backspace on the views while proposals are
    // selected.
    for (TPictureView* view : fViews)
        view->installEventFilter(this);
    // Each result reaches found on this thread as soon as the worker adds it, not only when the
    // search ends.
    connect(&fSearch, &QFutureWatcherBase::resultReadyAt, this,
            [this](int index) { found(fSearch.resultAt(index)); });
    connect(&fSearch, &QFutureWatcherBase::finished, this, &TProposals::searchEnded);
}

TProposals::~TProposals() {
    // A one-pair search set a busy cursor and no dialog; searchEnded will no longer run to restore
    // it.
    if (isFinding() && !fProgress)
        QApplication::restoreOverrideCursor();
    // Disconnected first, so that neither found nor searchEnded runs while this object is being
    // destroyed.
    fSearch.disconnect(this);
    stopSearch();
    // The worker may still use fChecker, so it must end before the members go.
    fSearch.waitForFinished();
    clearShown();
}

void TProposals::find(const std::vector<int>& rows) {
    search(rows, Goal::Differences);
}

void TProposals::check(const std::vector<int>& rows) {
    search(rows, Goal::UnmarkedPlaces);
}

void TProposals::search(const std::vector<int>& rows, Goal goal) {
    // One search at a time: a second request while one runs is ignored.
    if (isFinding() || rows.empty())
        return;
    fGoal = goal;
    const bool checking = goal == Goal::UnmarkedPlaces;
    const bool one = rows.size() == 1;
    for (const int row : rows) {
        const TDifferenceInfo& pair = fDocument.pair(row);
        // A single chosen pair is searched even when a picture is missing, leaving its outcome to
        // the detector or checker; of several pairs, those missing either picture are skipped.
        if (one || (!pair.image1.isEmpty() && !pair.image2.isEmpty()))
            fSearched.push_back({fDocument.pairId(row), pair});
    }
    // All pairs skipped: nothing was searched, and the user is told no new differences were found.
    if (fSearched.empty()) {
        Prompter().message(&fOwner, QMessageBox::Information, LangText(Text::NoNewDifferences),
                           QMessageBox::Ok);
        return;
    }
    // The worker gets copies and never reads the document.
    std::vector<TDifferenceInfo> pairs;
    for (const Searched& searched : fSearched)
        pairs.push_back(searched.pair);
    fFailures.clear();
    fAnswered = 0;
    fFoundCount = 0;
    if (one) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        const int count = static_cast<int>(pairs.size());
        const Text label = checking ? Text::CheckingPairs : Text::FindingDifferences;
        // The label counts pairs from 1, for example "1 of 5" before any is done.
        auto* progress = new QProgressDialog(LangText(label, 1, count), LangText(Text::StopFinding),
                                             0, count, &fOwner);
        progress->setObjectName(QStringLiteral("dlgFindProgress"));
        progress->setWindowTitle(
            FindCommand(fOwner,
                        QString::fromLatin1(checking ? "actCheckPairs" : "actFindAllDifferences"))
                ->text());
        progress->setMinimumWidth(360);
        // The dialog shows only when the search lasts longer than ProgressDelay.
        progress->setMinimumDuration(ProgressDelay);
        connect(progress, &QProgressDialog::canceled, this, &TProposals::stopSearch);
        connect(&fSearch, &QFutureWatcherBase::progressValueChanged, progress,
                [progress, count, label](int done) {
                    progress->setValue(done);
                    // The pair being worked on is done + 1, capped at count: with count 3, done 2
                    // and done 3 both show 3 of 3.
                    progress->setLabelText(LangText(label, std::min(done + 1, count), count));
                });
        fProgress = progress;
    }
    fSearch.setFuture(QtConcurrent::run(
        [checker = checking ? &fChecker : nullptr](QPromise<Found>& promise,
                                                   const std::vector<TDifferenceInfo>& pairs) {
            promise.setProgressRange(0, static_cast<int>(pairs.size()));
            // Cancellation is seen only between pairs, so Stop lets the pair in hand finish.
            for (std::size_t i = 0; i < pairs.size() && !promise.isCanceled(); ++i) {
                promise.addResult(checker ? checked(*checker, pairs[i], i) : detected(pairs[i], i));
                promise.setProgressValue(static_cast<int>(i + 1));
            }
        },
        std::move(pairs)));
    // isFinding is now true, so listeners can disable the search commands.
    emit changed();
}

TProposals::Found TProposals::detected(const TDifferenceInfo& pair, std::size_t index) {
    Found result{index, {}, {}, {}};
    // A detector Error becomes the result's failure instead of leaving the worker.
    try {
        result.proposals = DetectPairDifferences(pair);
    } catch (const Error& error) {
        result.failure = error.message();
    }
    return result;
}

TProposals::Found TProposals::checked(PairChecker& checker, const TDifferenceInfo& pair,
                                      std::size_t index) {
    PairCheckOutcome outcome = checker.check(pair);
    // The checker's error string becomes the failure, and its unmarked places become the
    // proposals.
    Found result{index, std::move(outcome.check.unmarked), {}, outcome.error};
    // The checker gives empty marks as positions among the sent pair's marks; these become their
    // rectangles.
    for (const std::int32_t mark : outcome.check.emptyMarks)
        result.emptyMarks.push_back(pair.differences().at(static_cast<std::size_t>(mark)));
    return result;
}

void TProposals::found(const Found& result) {
    const Searched& searched = fSearched.at(result.index);
    const int row = fDocument.rowOf(searched.id);
    // An id of zero marks a pair forgotten during the search, and a negative row a pair no longer
    // in the document.
    if (!searched.id || row < 0)
        return;
    if (fDocument.pair(row).differences() != searched.pair.differences())
        return; // found against marks that are no more
    // Only results still valid are counted towards the final message.
    ++fAnswered;
    if (!result.failure.isEmpty()) {
        fFailures << result.failure;
        return;
    }
    // Both new proposals and empty marks count as something found.
    fFoundCount += result.proposals.size() + result.emptyMarks.size();
    // A check replaces the pair's empty marks and marks it checked. With no unmarked places, any
    // earlier proposals of the pair are dropped too.
    if (fGoal == Goal::UnmarkedPlaces) {
        fEmptyMarks[searched.id] = result.emptyMarks;
        fChecked.insert(searched.id);
        if (result.proposals.empty()) {
            fByPair.erase(searched.id);
            if (searched.id == fHost.current())
                show(searched.id);
            emit changed();
            return;
        }
    } else {
        // A plain find leaves the pair unchecked, so needsLook is false for it.
        fChecked.erase(searched.id);
    }
    fByPair[searched.id] = result.proposals;
    if (searched.id == fHost.current())
        show(searched.id);
    emit changed();
}

void TProposals::stopSearch() {
    // The worker stops at its next pair; finished still follows and runs searchEnded.
    fSearch.cancel();
}

void TProposals::searchEnded() {
    // A search of one pair has no progress dialog, but the busy cursor.
    const bool one = !fProgress;
    const bool stopped = fSearch.isCanceled();
    fSearched.clear();
    if (one)
        QApplication::restoreOverrideCursor();
    else
        fProgress->deleteLater();
    fProgress = nullptr;
    emit changed();
    // One pair's failure is shown as it is; failures of several pairs are joined under FindFailed.
    // Without failures, a search that answered, found nothing and was not stopped says so, for
    // example three pairs found with no proposals give NoNewDifferences.
    if (one && !fFailures.isEmpty())
        Prompter().message(&fOwner, QMessageBox::Critical, fFailures.front(), QMessageBox::Ok);
    else if (!fFailures.isEmpty())
        Prompter().message(&fOwner, QMessageBox::Warning,
                           LangText(Text::FindFailed, fFailures.join(u'\n')), QMessageBox::Ok);
    else if (fAnswered > 0 && fFoundCount == 0 && !stopped)
        Prompter().message(&fOwner, QMessageBox::Information,
                           LangText(fGoal == Goal::UnmarkedPlaces ? Text::AllDifferencesMarked
                                                                  : Text::NoNewDifferences),
                           QMessageBox::Ok);
}

// The views may already have deleted some marks; their QPointers are then null and deleting null
// does nothing.
void TProposals::clearShown() {
    for (auto* shown : {&fShown, &fFlags}) {
        for (auto& marks : *shown) {
            for (const QPointer<TDifferenceMark>& mark : marks)
                delete mark.data();
            marks.clear();
        }
    }
    // Zero means no pair shown, which turns reject and the queued menu action into no-ops.
    fShownPair = 0;
}

void TProposals::showEmptyMarks(PairId pair) {
    // The flags of the previous pair always go, even when no new ones are shown.
    for (auto& marks : fFlags) {
        for (const QPointer<TDifferenceMark>& mark : marks)
            delete mark.data();
        marks.clear();
    }
    if (!pair || pair != fHost.current())
        return;
    // emptyMarks keeps only marks the pair still has, so a mark edited or removed since the check
    // is not flagged.
    for (const Rect& rect : emptyMarks(pair)) {
        for (std::size_t side = 0; side < 2; ++side) {
            // One flag on each side, at the same picture rectangle.
            auto* flag = new TEmptyMarkFlag(rect);
            fViews[side]->addOverlayMark(flag);
            fFlags[side].push_back(flag);
        }
    }
}

void TProposals::show(PairId pair) {
    clearShown();
    showEmptyMarks(pair);
    const auto found = fByPair.find(pair);
    // A pair without proposals shows only its flags and leaves fShownPair zero.
    if (!pair || found == fByPair.end())
        return;
    fShownPair = pair;
    for (int side = 0; side < 2; ++side) {
        for (const Rect& rect : found->second) {
            auto* mark = new TProposalMark(
                rect, [this, side](const TProposalMark& self, const QPoint& where) {
                    const auto& marks = fShown[static_cast<std::size_t>(side)];
                    const auto at = std::find(marks.begin(), marks.end(), &self);
                    showMenu(static_cast<int>(at - marks.begin()), where);
                });
            fViews[static_cast<std::size_t>(side)]->addOverlayMark(mark);
            // This fixed position stays right because reject rebuilds every mark through show
            // whenever positions shift.
            const int index = static_cast<int>(fShown[static_cast<std::size_t>(side)].size());
            connect(mark, &TDifferenceMark::rectChangedByUser, this,
                    [this, side, index](const Rect& rect) { adjusted(side, index, rect); });
            fShown[static_cast<std::size_t>(side)].push_back(mark);
        }
    }
}

void TProposals::adjusted(int side, int index, const Rect& rect) {
    const auto at = static_cast<std::size_t>(index);
    // A drag of a proposal changes the stored rectangle, so accepting takes the place as adjusted.
    fByPair[fShownPair].at(at) = rect;
    // The same proposal on the other side follows the drag; 1 - side picks it.
    if (TDifferenceMark* twin = fShown[static_cast<std::size_t>(1 - side)].at(at))
        twin->setRect(rect);
}

void TProposals::forget(PairId pair) {
    if (pair == fShownPair)
        clearShown();
    fByPair.erase(pair);
    fEmptyMarks.erase(pair);
    fChecked.erase(pair);
    // Results still to come for this pair find id zero and are dropped by found.
    for (Searched& searched : fSearched)
        if (searched.id == pair)
            searched.id = 0;
    emit changed();
}

void TProposals::forgetAll() {
    clearShown();
    fByPair.clear();
    fEmptyMarks.clear();
    fChecked.clear();
    for (Searched& searched : fSearched)
        searched.id = 0;
    // Unlike forget, this also stops the running search.
    stopSearch();
}

std::vector<Rect> TProposals::proposals(PairId pair) const {
    const auto found = fByPair.find(pair);
    return found == fByPair.end() ? std::vector<Rect>{} : found->second;
}

void TProposals::propose(PairId pair, std::vector<Rect> places) {
    fByPair[pair] = std::move(places);
    // Proposals set from outside count as a check, so needsLook reports the pair.
    fChecked.insert(pair);
    if (pair == fHost.current())
        show(pair);
    emit changed();
}

std::vector<Rect> TProposals::emptyMarks(PairId pair) const {
    const auto noted = fEmptyMarks.find(pair);
    const int row = fDocument.rowOf(pair);
    if (noted == fEmptyMarks.end() || row < 0)
        return {};
    const std::vector<Rect>& marks = fDocument.pair(row).differences();
    std::vector<Rect> still;
    for (const Rect& mark : noted->second)
        if (std::find(marks.begin(), marks.end(), mark) != marks.end())
            still.push_back(mark);
    return still;
}

// True only for a checked pair that still has proposals or flagged marks the pair still has.
bool TProposals::needsLook(PairId pair) const {
    return fChecked.contains(pair) && (fByPair.contains(pair) || !emptyMarks(pair).empty());
}

// Positions 0 to n - 1 of the left side's shown proposals; both sides hold the same count.
std::vector<int> TProposals::all() const {
    std::vector<int> indexes(fShown[0].size());
    for (std::size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = static_cast<int>(i);
    return indexes;
}

void TProposals::accept(std::vector<int> indexes) {
    // Ascending order keeps the accepted places in their order among the proposals.
    std::sort(indexes.begin(), indexes.end());
    std::vector<Rect> accepted;
    // The rectangles are copied before reject erases them.
    for (int index : indexes)
        accepted.push_back(fByPair[fShownPair].at(static_cast<std::size_t>(index)));
    reject(indexes);
    // The host gets the places only after the proposals have left the views.
    if (!accepted.empty())
        fHost.accept(accepted);
}

void TProposals::reject(std::vector<int> indexes) {
    if (!fShownPair || indexes.empty())
        return;
    // Erasing from the highest position down keeps lower positions valid: {1, 3} erases 3, then 1.
    std::sort(indexes.rbegin(), indexes.rend());
    std::vector<Rect>& rects = fByPair[fShownPair];
    for (int index : indexes)
        rects.erase(rects.begin() + index);
    // Copied because show begins with clearShown, which sets fShownPair to zero.
    const PairId pair = fShownPair;
    // A pair left without proposals leaves the store, so commands and needsLook see none.
    if (rects.empty())
        fByPair.erase(pair);
    show(pair); // the positions of the rest close up
    emit changed();
}

std::vector<int> TProposals::selected(const TPictureView& view) const {
    // Any view other than the left one is treated as the right.
    const auto& marks = fShown[&view == fViews[0] ? 0 : 1];
    std::vector<int> indexes;
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i] && marks[i]->isSelected())
            indexes.push_back(static_cast<int>(i));
    return indexes;
}

void TProposals::select(const TPictureView& view, int index) {
    fShown[&view == fViews[0] ? 0 : 1].at(static_cast<std::size_t>(index))->setSelected(true);
}

void TProposals::showMenu(int index, const QPoint& where) {
    QMenu menu(&fOwner);
    menu.setObjectName(QStringLiteral("mnuProposal"));
    QAction* acceptItem = menu.addAction(QStringLiteral("Accept difference"));
    acceptItem->setObjectName(QStringLiteral("actAcceptProposal"));
    menu.addAction(QStringLiteral("Reject difference"))
        ->setObjectName(QStringLiteral("actRejectProposal"));
    QAction* chosen = nullptr;
    // exec blocks until the menu closes; the chosen action is recorded for after.
    connect(&menu, &QMenu::triggered, this, [&chosen](QAction* action) { chosen = action; });
    menu.exec(where);
    if (!chosen)
        return;
    // The mark whose menu this is goes when its proposal does: act once its event is over.
    const PairId pair = fShownPair;
    const bool accepting = chosen == acceptItem;
    QMetaObject::invokeMethod(
        this,
        [this, pair, index, accepting] {
            // The shown pair may have changed or lost proposals before the queued call runs; the
            // stale request is then dropped.
            if (pair != fShownPair || index >= static_cast<int>(fShown[0].size()))
                return;
            RunReporting(&fOwner, [&] { accepting ? accept({index}) : reject({index}); });
        },
        Qt::QueuedConnection);
}

bool TProposals::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses and the shortcut check before them matter; every other event goes on.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool accepting = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool rejecting = key == Qt::Key_Delete || key == Qt::Key_Backspace;
    const auto* view = static_cast<TPictureView*>(watched);
    const std::vector<int> chosen = selected(*view);
    // Other keys, or no selected proposal, pass on to the view's own handling of marks.
    if ((!accepting && !rejecting) || chosen.empty())
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // the key comes here, not to a command with that shortcut
        return true;
    }
    // The key press itself accepts or rejects the selected proposals, with errors reported over
    // the owner.
    RunReporting(&fOwner, [&] { accepting ? accept(chosen) : reject(chosen); });
    return true;
}

void TProposals::updateCommands(PairId pair, bool comparable) {
    const auto command = [this](const char* name) {
        return FindCommand(fOwner, QString::fromLatin1(name));
    };
    // Finding one pair needs a current, comparable pair and no running search.
    command("actFindDifferences")->setEnabled(pair && comparable && !isFinding());
    command("actFindAllDifferences")->setEnabled(fDocument.pairCount() > 0 && !isFinding());
    command("actCheckPairs")->setEnabled(fDocument.pairCount() > 0 && !isFinding());
    // Accept and reject need proposals stored for the given pair.
    const bool any = pair && fByPair.contains(pair);
    command("actAcceptProposals")->setEnabled(any);
    command("actRejectProposals")->setEnabled(any);
}

} // namespace quarmel
