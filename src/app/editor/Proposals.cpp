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
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <algorithm>

namespace quarmel {

namespace {

const CommandText ProposalCommands[] = {
    {"actFindDifferences", "Find differences", "Propose the differences of the selected pair",
     QKeySequence(Qt::CTRL | Qt::Key_D)},
    {"actFindAllDifferences", "Find differences in all pairs",
     "Propose the differences of every pair", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
    {"actAcceptProposals",
     "Accept proposed differences",
     "Make all proposed differences of the pair its differences",
     {}},
    {"actRejectProposals",
     "Reject proposed differences",
     "Remove all proposed differences of the pair",
     {}},
};

// A proposal on a view: a mark of its own look that opens its menu by itself.
class TProposalMark : public TDifferenceMark {
public:
    using Menu = std::function<void(const TProposalMark&, const QPoint&)>;
    TProposalMark(const Rect& rect, Menu menu)
        : TDifferenceMark(rect)
        , fMenu(std::move(menu)) {
        setProposal(true);
        setZValue(1);
    }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override {
        event->accept();
        fMenu(*this, event->screenPos());
    }

private:
    Menu fMenu;
};

} // namespace

TProposals::TProposals(QWidget& owner, QListWidget& list, TPictureView& left, TPictureView& right,
                       Host host)
    : QObject(&owner)
    , fOwner(owner)
    , fList(list)
    , fViews{&left, &right}
    , fHost(std::move(host)) {
    CreateCommands(owner, ProposalCommands);
    const auto on = [this](const char* name, std::function<void()> work) {
        OnTriggered(FindCommand(fOwner, QString::fromLatin1(name)), &fOwner, std::move(work));
    };
    on("actFindDifferences", [this] {
        if (QListWidgetItem* item = fList.currentItem())
            find({item});
    });
    on("actFindAllDifferences", [this] {
        std::vector<QListWidgetItem*> items;
        for (int row = 0; row < fList.count(); ++row)
            items.push_back(fList.item(row));
        find(items);
    });
    on("actAcceptProposals", [this] { accept(all()); });
    on("actRejectProposals", [this] { reject(all()); });
    for (TPictureView* view : fViews)
        view->installEventFilter(this);
}

TProposals::~TProposals() {
    clearShown();
}

void TProposals::find(const std::vector<QListWidgetItem*>& items) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const bool one = items.size() == 1;
    QStringList failures;
    std::size_t found = 0;
    for (QListWidgetItem* item : items) {
        const TDifferenceInfo& pair = fHost.pairOf(item);
        if (!one && (pair.image1.isEmpty() || pair.image2.isEmpty()))
            continue;
        try {
            std::vector<Rect> proposed = DetectPairDifferences(pair);
            found += proposed.size();
            fByPair[item] = std::move(proposed);
        } catch (const Error& error) {
            if (one)
                throw;
            failures << error.message();
        }
    }
    show(fList.currentItem());
    emit changed();
    restore.dismiss();
    QApplication::restoreOverrideCursor();
    if (!failures.isEmpty())
        Prompter().message(&fOwner, QMessageBox::Warning,
                           LangText(Text::FindFailed, failures.join(u'\n')), QMessageBox::Ok);
    else if (found == 0)
        Prompter().message(&fOwner, QMessageBox::Information, LangText(Text::NoNewDifferences),
                           QMessageBox::Ok);
}

void TProposals::clearShown() {
    for (auto& marks : fShown) {
        for (const QPointer<TDifferenceMark>& mark : marks)
            delete mark.data();
        marks.clear();
    }
    fShownItem = nullptr;
}

void TProposals::show(QListWidgetItem* item) {
    clearShown();
    const auto found = fByPair.find(item);
    if (!item || found == fByPair.end())
        return;
    fShownItem = item;
    for (int side = 0; side < 2; ++side) {
        for (const Rect& rect : found->second) {
            auto* mark = new TProposalMark(
                rect, [this, side](const TProposalMark& self, const QPoint& where) {
                    const auto& marks = fShown[static_cast<std::size_t>(side)];
                    const auto at = std::find(marks.begin(), marks.end(), &self);
                    showMenu(static_cast<int>(at - marks.begin()), where);
                });
            fViews[static_cast<std::size_t>(side)]->scene()->addItem(mark);
            const int index = static_cast<int>(fShown[static_cast<std::size_t>(side)].size());
            connect(mark, &TDifferenceMark::rectChangedByUser, this,
                    [this, side, index](const Rect& rect) { adjusted(side, index, rect); });
            fShown[static_cast<std::size_t>(side)].push_back(mark);
        }
    }
}

void TProposals::adjusted(int side, int index, const Rect& rect) {
    const auto at = static_cast<std::size_t>(index);
    fByPair[fShownItem].at(at) = rect;
    if (TDifferenceMark* twin = fShown[static_cast<std::size_t>(1 - side)].at(at))
        twin->setRect(rect);
}

void TProposals::forget(QListWidgetItem* item) {
    if (item == fShownItem)
        clearShown();
    fByPair.erase(item);
    emit changed();
}

void TProposals::forgetAll() {
    clearShown();
    fByPair.clear();
}

std::vector<Rect> TProposals::proposals(QListWidgetItem* item) const {
    const auto found = fByPair.find(item);
    return found == fByPair.end() ? std::vector<Rect>{} : found->second;
}

std::vector<int> TProposals::all() const {
    std::vector<int> indexes(fShown[0].size());
    for (std::size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = static_cast<int>(i);
    return indexes;
}

void TProposals::accept(std::vector<int> indexes) {
    std::sort(indexes.begin(), indexes.end());
    std::vector<Rect> accepted;
    for (int index : indexes)
        accepted.push_back(fByPair[fShownItem].at(static_cast<std::size_t>(index)));
    reject(indexes);
    if (!accepted.empty())
        fHost.accept(accepted);
}

void TProposals::reject(std::vector<int> indexes) {
    if (!fShownItem || indexes.empty())
        return;
    std::sort(indexes.rbegin(), indexes.rend());
    std::vector<Rect>& rects = fByPair[fShownItem];
    for (int index : indexes)
        rects.erase(rects.begin() + index);
    QListWidgetItem* item = fShownItem;
    if (rects.empty())
        fByPair.erase(item);
    show(item); // the positions of the rest close up
    emit changed();
}

std::vector<int> TProposals::selected(const TPictureView& view) const {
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
    QAction* accepting = menu.addAction(QStringLiteral("Accept difference"));
    accepting->setObjectName(QStringLiteral("actAcceptProposal"));
    QAction* rejecting = menu.addAction(QStringLiteral("Reject difference"));
    rejecting->setObjectName(QStringLiteral("actRejectProposal"));
    QAction* chosen = menu.exec(where);
    if (chosen == accepting)
        accept({index});
    else if (chosen == rejecting)
        reject({index});
}

bool TProposals::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool accepting = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool rejecting = key == Qt::Key_Delete || key == Qt::Key_Backspace;
    const auto* view = static_cast<TPictureView*>(watched);
    const std::vector<int> chosen = selected(*view);
    if ((!accepting && !rejecting) || chosen.empty())
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // the key comes here, not to a command with that shortcut
        return true;
    }
    RunReporting(&fOwner, [&] { accepting ? accept(chosen) : reject(chosen); });
    return true;
}

void TProposals::updateCommands(QListWidgetItem* item, bool comparable) {
    const auto command = [this](const char* name) {
        return FindCommand(fOwner, QString::fromLatin1(name));
    };
    command("actFindDifferences")->setEnabled(item && comparable);
    command("actFindAllDifferences")->setEnabled(fList.count() > 0);
    const bool any = item && fByPair.contains(item);
    command("actAcceptProposals")->setEnabled(any);
    command("actRejectProposals")->setEnabled(any);
}

} // namespace quarmel
