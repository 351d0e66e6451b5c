#include "editor/PairEditor.h"

#include "dialogs/DialogKit.h"
#include "dialogs/ErrorGuard.h"
#include "dialogs/Prompter.h"
#include "editor/CommandTable.h"
#include "editor/PairDrops.h"
#include "editor/PictureView.h"
#include "editor/Proposals.h"
#include "editor/ViewControls.h"
#include "lang/LangStrings.h"
#include "settings/User.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QSplitter>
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

const CommandText EditorCommands[] = {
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
};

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

} // namespace

// What the editor holds for the left or the right picture.
struct TPairEditor::Side {
    explicit Side(bool isLeft)
        : left(isLeft)
        , image(isLeft ? &TDifferenceInfo::image1 : &TDifferenceInfo::image2)
        , startFolder(isLeft ? &TUser::leftImage : &TUser::rightImage)
        , setName(QLatin1String(isLeft ? "actSetLeftImage" : "actSetRightImage"))
        , clearName(QLatin1String(isLeft ? "actClearLeftImage" : "actClearRightImage"))
        , deleteName(QLatin1String(isLeft ? "actDeleteLeftDif" : "actDeleteRightDif")) {}

    bool left;
    QString TDifferenceInfo::*image;
    QString TUser::*startFolder;
    QString setName, clearName, deleteName;
    TPictureView* view = nullptr;
    QToolButton* addButton = nullptr;
};

TPairEditor::TPairEditor(QWidget* parent)
    : QWidget(parent)
    , fLeft(std::make_unique<Side>(true))
    , fRight(std::make_unique<Side>(false)) {
    setObjectName(QStringLiteral("pairEditor"));
    createCommands();
    auto* splitter = new QSplitter(this);
    splitter->addWidget(createPairList());
    splitter->addWidget(createWorkArea());
    fViewControls = new TViewControls(*fLeft->view, *fRight->view, *this);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({225, 783});
    createHelpers();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

TPairEditor::~TPairEditor() {
    // The views outlive the editor's own parts: a selected mark they drop on the way out must
    // not call back into it.
    for (Side* side : {fLeft.get(), fRight.get()})
        side->view->disconnect(this);
    fProposals->disconnect(this);
}

QAction* TPairEditor::action(const QString& name) const {
    return FindCommand(*this, name);
}

TPictureView* TPairEditor::leftView() const {
    return fLeft->view;
}

TPictureView* TPairEditor::rightView() const {
    return fRight->view;
}

QToolButton* TPairEditor::addLeftDifferenceButton() const {
    return fLeft->addButton;
}

QToolButton* TPairEditor::addRightDifferenceButton() const {
    return fRight->addButton;
}

void TPairEditor::createCommands() {
    CreateCommands(*this, EditorCommands);
    QAction* undo = fHistory.createUndoAction(this, QStringLiteral("Undo"));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = fHistory.createRedoAction(this, QStringLiteral("Redo"));
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcut(QKeySequence::Redo);

    const auto on = [this](const QString& name, std::function<void()> work) {
        OnTriggered(action(name), this, std::move(work));
    };
    on(QStringLiteral("actAddPair"), [this] { addPair(); });
    on(QStringLiteral("actRenamePair"), [this] { renamePair(); });
    on(QStringLiteral("actDeletePair"), [this] { deletePair(); });
    for (Side* side : {fLeft.get(), fRight.get()}) {
        on(side->setName, [this, side] { setImage(*side); });
        on(side->clearName, [this, side] { clearImage(*side); });
        on(side->deleteName, [this, side] { deleteDifferences(*side); });
    }
}

void TPairEditor::createHelpers() {
    fProposals = new TProposals(
        *this, *tvList, *fLeft->view, *fRight->view,
        {[](QListWidgetItem* item) -> const TDifferenceInfo& { return pairOf(item); },
         [this](const std::vector<Rect>& rects) { acceptDifferences(rects); }});
    connect(fProposals, &TProposals::changed, this, &TPairEditor::updateCommands);
    for (const char* name : {"actFindDifferences", "actFindAllDifferences", "actAcceptProposals"})
        tvList->addAction(action(QString::fromLatin1(name)));
    new TPairDrops(*tvList, *fLeft->view, *fRight->view,
                   {[this](const std::vector<TDifferenceInfo>& pairs) { addPairs(pairs); },
                    [this] { return selectedPair() != nullptr; },
                    [this](bool left, const QString& file) { setPicture(left, file); }});
}

QWidget* TPairEditor::createPairList() {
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
    connect(tvList, &QListWidget::currentItemChanged, this, &TPairEditor::selectionChanged);

    pnlStart = new QWidget(tvList->viewport());
    pnlStart->setObjectName(QStringLiteral("pnlStart"));
    MakeWhitePanel(*pnlStart);
    auto* links = new QVBoxLayout(pnlStart);
    const auto link = [this, links](const char* name, const char* text, auto handler) {
        auto* label =
            new QLabel(QStringLiteral("\u25B8 <a href=\"#\" style=\"color:#0645ad\">%1</a>")
                           .arg(QString::fromUtf8(text)),
                       pnlStart);
        label->setObjectName(QString::fromLatin1(name));
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &QLabel::linkActivated, this, handler);
        links->addWidget(label);
    };
    link("lnkAddPair", "Add new pair", Reporting(this, [this] { addPair(); }));
    link("lnkOpenDemo", "Open demo", [this] { emit demoRequested(); });
    auto* centre = new QGridLayout(tvList->viewport());
    centre->addWidget(pnlStart, 0, 0, Qt::AlignCenter);
    return tvList;
}

QWidget* TPairEditor::createWorkArea() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("pnlWork"));
    MakeWhitePanel(*area);
    auto* halves = new QHBoxLayout(area);
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(4);
    halves->addWidget(createSide(*fLeft), 1);
    halves->addWidget(createSide(*fRight), 1);
    return area;
}

QWidget* TPairEditor::createSide(Side& side) {
    auto* half = new QWidget(this);
    auto* column = new QVBoxLayout(half);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QToolBar(half);
    bar->setObjectName(side.left ? QStringLiteral("tbLeft") : QStringLiteral("tbRight"));
    bar->setIconSize(QSize(28, 28));
    bar->addAction(action(side.setName));
    bar->addAction(action(side.clearName));
    side.addButton = new QToolButton(bar);
    side.addButton->setObjectName(side.left ? QStringLiteral("btnAddLeftDifference")
                                            : QStringLiteral("btnAddRightDifference"));
    side.addButton->setCheckable(true);
    side.addButton->setText(QStringLiteral("Add difference"));
    side.addButton->setIcon(ProgramIcon("adddifference"));
    side.addButton->setToolTip(QStringLiteral("Add difference"));
    connect(side.addButton, &QToolButton::toggled, this, &TPairEditor::startMarking);
    bar->addWidget(side.addButton);
    bar->addAction(action(side.deleteName));
    column->addWidget(bar);

    side.view = new TPictureView(half);
    side.view->setObjectName(side.left ? QStringLiteral("ievPreviewLeft")
                                       : QStringLiteral("ievPreviewRight"));
    connect(side.view, &TPictureView::markDrawn, this,
            [this, &side](const Rect& rect, bool more) { markDrawn(side, rect, more); });
    connect(side.view, &TPictureView::markChangedByUser, this,
            [this, &side](int index, const Rect& rect) { markChanged(side, index, rect); });
    connect(side.view, &TPictureView::markDragFinished, this, &TPairEditor::markDragged);
    connect(side.view, &TPictureView::markSelectionChanged, this, &TPairEditor::updateCommands);
    connect(side.view, &TPictureView::escapePressed, this, &TPairEditor::endMarking);
    connect(side.view, &TPictureView::deleteMarksRequested, this,
            [this, &side] { deleteDifferences(side); });
    connect(side.view, &TPictureView::moveMarksRequested, this,
            [this, &side](int dx, int dy) { moveMarks(side, dx, dy); });
    column->addWidget(side.view, 1);
    return half;
}

// ---- The pairs -------------------------------------------------------------------------

void TPairEditor::setPairs(const std::vector<TDifferenceInfo>& pairs) {
    fHistory.clear();
    endMarking();
    clearViews();
    {
        const QSignalBlocker quiet(tvList);
        FselectedItem = nullptr;
        fProposals->forgetAll();
        tvList->clear();
        for (const TDifferenceInfo& pair : pairs)
            tvList->addItem(new TPairItem(pair));
    }
    updateCommands();
    if (tvList->count() > 0)
        tvList->setCurrentRow(tvList->count() - 1);
}

TDifferenceInfoPool TPairEditor::collectPairs() const {
    TDifferenceInfoPool pool;
    for (int i = 0; i < tvList->count(); ++i)
        pool.put(&pairOf(tvList->item(i)));
    return pool;
}

int TPairEditor::pairCount() const {
    return tvList->count();
}

int TPairEditor::currentPairIndex() const {
    return FselectedItem ? tvList->row(FselectedItem) : -1;
}

TDifferenceInfo* TPairEditor::selectedPair() const {
    return FselectedItem ? &pairOf(FselectedItem) : nullptr;
}

int TPairEditor::selectedRow() const {
    return tvList->row(FselectedItem);
}

// ---- Pair commands ---------------------------------------------------------------------

bool TPairEditor::pairNameExists(const QString& name) const {
    for (int i = 0; i < tvList->count(); ++i) {
        if (sameName(tvList->item(i)->text(), name))
            return true;
    }
    return false;
}

QString TPairEditor::askPairName(const QString& initial) {
    QString name = Prompter().inputText(this, LangText(Text::PairNamePrompt), initial, false);
    while (!name.isEmpty() && pairNameExists(name))
        name = Prompter().inputText(this, LangText(Text::PairNamePrompt), name, true);
    return name;
}

void TPairEditor::addPair() {
    const QString name = askPairName(QString());
    if (name.isEmpty())
        return;
    TDifferenceInfo pair;
    pair.caption = name;
    fHistory.push(new TAddPairCommand(*this, tvList->count(), pair));
}

void TPairEditor::addPairs(std::vector<TDifferenceInfo> pairs) {
    QStringList taken;
    const auto exists = [&](const QString& name) {
        return pairNameExists(name) ||
               std::any_of(taken.begin(), taken.end(),
                           [&](const QString& other) { return sameName(name, other); });
    };
    for (TDifferenceInfo& pair : pairs) {
        while (exists(pair.caption)) {
            pair.caption =
                Prompter().inputText(this, LangText(Text::PairNamePrompt), pair.caption, true);
            if (pair.caption.isEmpty())
                return;
        }
        taken << pair.caption;
    }
    if (pairs.size() == 1)
        fHistory.push(new TAddPairCommand(*this, tvList->count(), pairs.front()));
    else if (!pairs.empty())
        fHistory.push(new TAddPairsCommand(*this, tvList->count(), std::move(pairs)));
}

void TPairEditor::renamePair() {
    if (!FselectedItem)
        return;
    const QString name = askPairName(FselectedItem->text());
    if (name.isEmpty())
        return;
    fHistory.push(new TRenamePairCommand(*this, selectedRow(), pairOf(FselectedItem), name));
}

void TPairEditor::deletePair() {
    if (!FselectedItem)
        return;
    if (Prompter().message(this, QMessageBox::Question,
                           LangText(Text::DeletePair, FselectedItem->text()),
                           QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    fHistory.push(new TDeletePairCommand(*this, selectedRow(), pairOf(FselectedItem)));
}

void TPairEditor::selectionChanged() {
    QListWidgetItem* current = tvList->currentItem();
    if (current == FselectedItem)
        return;
    FselectedItem = current;
    showSelectedPairReporting();
    fViewControls->showFromStart();
    updateCommands();
}

void TPairEditor::showSelectedPairReporting() {
    RunReporting(this, [this] { showSelectedPair(); });
}

void TPairEditor::showSelectedPair() {
    endMarking();
    fProposals->show(FselectedItem);
    const TDifferenceInfo* pair = selectedPair();
    QString failure;
    for (Side* side : {fLeft.get(), fRight.get()}) {
        side->view->clearMarks();
        const QString file = pair ? pair->*side->image : QString();
        try {
            // A picture shown already stays as it is: undoing an edit of the marks reads no
            // picture again.
            if (file.isEmpty())
                side->view->clearPicture();
            else if (file != side->view->fileName())
                side->view->loadPicture(file);
        } catch (const Error& error) {
            side->view->clearPicture();
            failure = failure.isEmpty() ? error.message() : failure;
        }
        if (pair)
            for (const Rect& rect : pair->differences())
                side->view->addDifferenceMark(rect);
    }
    if (!failure.isEmpty())
        throw Error(failure);
}

void TPairEditor::clearViews() {
    fLeft->view->clearAll();
    fRight->view->clearAll();
}

// ---- Pictures and differences ----------------------------------------------------------

TPairEditor::Side& TPairEditor::otherSide(const Side& side) {
    return &side == fLeft.get() ? *fRight : *fLeft;
}

void TPairEditor::setImage(Side& side) {
    const auto refresh = qScopeGuard([this] { updateCommands(); });
    TUser& user = UserSettings();
    const QString fileName = Prompter().openFileName(this, action(side.setName)->text(),
                                                     ExtractFilePath(user.*side.startFolder),
                                                     LangText(Text::PictureFilter));
    emit pairsEdited();
    if (!fileName.isEmpty())
        setPicture(side, fileName);
}

void TPairEditor::setPicture(bool left, const QString& fileName) {
    setPicture(left ? *fLeft : *fRight, fileName);
}

void TPairEditor::setPicture(Side& side, const QString& fileName) {
    const auto refresh = qScopeGuard([this] {
        emit pairsEdited();
        updateCommands();
    });
    // Both picture dialogs start where the last picture was chosen: a pair's two pictures
    // usually lie together.
    TUser& user = UserSettings();
    user.leftImage = user.rightImage = fileName;
    TDifferenceInfo* pair = selectedPair();
    if (!pair)
        return;
    const TDifferenceInfo before = *pair;
    side.view->loadPicture(fileName);
    pair->*side.image = fileName;
    fProposals->forget(FselectedItem);
    fHistory.push(new TSetPictureCommand(*this, selectedRow(), before, *pair));
}

void TPairEditor::clearImage(Side& side) {
    if (TDifferenceInfo* pair = selectedPair()) {
        const TDifferenceInfo before = *pair;
        pair->*side.image = QString();
        fProposals->forget(FselectedItem);
        fHistory.push(new TClearPictureCommand(*this, selectedRow(), before, *pair));
    }
    side.view->clearPicture();
    emit pairsEdited();
    updateCommands();
}

void TPairEditor::deleteDifferences(Side& side) {
    const std::vector<int> doomed = side.view->selectedMarks();
    TDifferenceInfo* pair = selectedPair();
    if (!doomed.empty() && pair) {
        const TDifferenceInfo before = *pair;
        side.view->removeMarks(doomed);
        otherSide(side).view->removeMarks(doomed);
        for (auto index = doomed.rbegin(); index != doomed.rend(); ++index)
            pair->removeDifference(*index);
        fHistory.push(new TDeleteDifferencesCommand(*this, selectedRow(), before, *pair));
        emit pairsEdited();
    }
    updateCommands();
}

void TPairEditor::startMarking(bool marking) {
    if (!marking) {
        endMarking();
        return;
    }
    fLeft->view->setMarkingMode(true);
    fRight->view->setMarkingMode(true);
}

void TPairEditor::endMarking() {
    for (Side* side : {fLeft.get(), fRight.get()}) {
        side->view->setMarkingMode(false);
        const QSignalBlocker quiet(side->addButton);
        side->addButton->setChecked(false);
    }
}

void TPairEditor::markDrawn(Side& side, const Rect& rect, bool more) {
    if (!more && !fViewControls->keepMarking())
        endMarking();
    otherSide(side).view->addDifferenceMark(rect);
    if (TDifferenceInfo* pair = selectedPair()) {
        const TDifferenceInfo before = *pair;
        pair->addDifference(rect);
        fHistory.push(new TAddDifferenceCommand(*this, selectedRow(), before, *pair));
    }
    emit pairsEdited();
    updateCommands();
}

void TPairEditor::acceptDifferences(const std::vector<Rect>& rects) {
    TDifferenceInfo* pair = selectedPair();
    if (!pair)
        return;
    const TDifferenceInfo before = *pair;
    for (const Rect& rect : rects) {
        pair->addDifference(rect);
        fLeft->view->addDifferenceMark(rect);
        fRight->view->addDifferenceMark(rect);
    }
    fHistory.push(new TAcceptDifferencesCommand(*this, selectedRow(), before, *pair));
    emit pairsEdited();
    updateCommands();
}

void TPairEditor::markChanged(Side& side, int index, const Rect& rect) {
    otherSide(side).view->setMarkRect(index, rect);
    if (TDifferenceInfo* pair = selectedPair())
        pair->setDifference(index, rect);
    emit pairsEdited();
    updateCommands();
}

void TPairEditor::moveMarks(Side& side, int dx, int dy) {
    const std::vector<int> moving = side.view->selectedMarks();
    TDifferenceInfo* pair = selectedPair();
    if (moving.empty() || !pair)
        return;
    const TDifferenceInfo before = *pair;
    for (int index : moving) {
        Rect rect = pair->differences().at(static_cast<std::size_t>(index));
        rect.Left += dx;
        rect.Right += dx;
        rect.Top += dy;
        rect.Bottom += dy;
        pair->setDifference(index, rect);
        fLeft->view->setMarkRect(index, rect);
        fRight->view->setMarkRect(index, rect);
    }
    fHistory.push(new TMoveDifferencesByKeyCommand(*this, selectedRow(), before, *pair));
    emit pairsEdited();
}

void TPairEditor::markDragged(int index, const Rect& before) {
    if (const TDifferenceInfo* pair = selectedPair()) {
        TDifferenceInfo unchanged = *pair;
        unchanged.setDifference(index, before);
        fHistory.push(new TMoveDifferenceCommand(*this, selectedRow(), unchanged, *pair));
    }
}

// ---- Edit history ----------------------------------------------------------------------

void TPairEditor::replacePair(int row, const TDifferenceInfo& pair) {
    QListWidgetItem* item = tvList->item(row);
    const std::optional<Rect> changed = changedDifference(pairOf(item), pair);
    if (pairOf(item).image1 != pair.image1 || pairOf(item).image2 != pair.image2)
        fProposals->forget(item); // they were found on other pictures
    pairOf(item) = pair;
    item->setText(pair.caption);
    emit pairsEdited();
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
    updateCommands();
}

void TPairEditor::insertPair(int row, const TDifferenceInfo& pair) {
    insertPairs(row, {pair});
}

void TPairEditor::insertPairs(int row, const std::vector<TDifferenceInfo>& pairs) {
    QListWidgetItem* last = nullptr;
    {
        // Only the last pair is shown: pictures are loaded once, however many pairs come.
        const QSignalBlocker quiet(tvList);
        for (const TDifferenceInfo& pair : pairs) {
            last = new TPairItem(pair);
            tvList->insertItem(row++, last);
        }
    }
    emit pairsEdited();
    if (last)
        tvList->setCurrentItem(last);
    selectionChanged();
    updateCommands();
}

void TPairEditor::removePair(int row) {
    removePairs(row, 1);
}

void TPairEditor::removePairs(int row, int count) {
    endMarking();
    {
        const QSignalBlocker quiet(tvList);
        for (int i = 0; i < count; ++i) {
            QListWidgetItem* doomed = tvList->item(row);
            fProposals->forget(doomed);
            if (doomed == FselectedItem)
                FselectedItem = nullptr;
            delete doomed; // the list makes another item current
        }
    }
    emit pairsEdited();
    if (tvList->count() == 0)
        clearViews();
    else if (!FselectedItem)
        selectionChanged();
    updateCommands();
}

void TPairEditor::updateCommands() {
    // A selected pair is always one of the list.
    const bool selected = FselectedItem != nullptr;
    const bool bothPictures = fLeft->view->hasPicture() && fRight->view->hasPicture();
    pnlStart->setVisible(tvList->count() == 0);
    action(QStringLiteral("actDeletePair"))->setEnabled(selected);
    for (Side* side : {fLeft.get(), fRight.get()}) {
        const bool picture = selected && side->view->hasPicture();
        side->addButton->setEnabled(selected && bothPictures);
        action(side->setName)->setEnabled(selected);
        action(side->clearName)->setEnabled(picture);
        action(side->deleteName)->setEnabled(picture && !side->view->selectedMarks().empty());
    }
    fProposals->updateCommands(FselectedItem, selected && bothPictures);
    emit stateChanged();
}

} // namespace quarmel
