/*
 * Shows a project's picture pairs as a list beside two picture views and turns the user's
 * commands, drops and mark drawing into edits of the selected pair. Both views are handled by the
 * same code through a Side record, which holds member pointers to that side's picture field and
 * start folder along with the names of its commands. Edits of pairs go to the document's undo
 * stack through pushEdit, and the editor follows the document's signals to select, reload or
 * redraw, so an edit made here and an undo or redo take the same path. fShownId and fShown hold
 * the pair the views show, and fChanging keeps a pair as it was just before a change so
 * pairChanged can tell what moved. The constructor creates the commands first because the list and
 * the sides look them up by name.
 */
#include "editor/PairEditor.h"

#include "dialogs/DialogKit.h"
#include "dialogs/ErrorGuard.h"
#include "dialogs/Prompter.h"
#include "document/AddPairsCommand.h"
#include "document/ChangePairCommand.h"
#include "document/DeletePairCommand.h"
#include "document/PairListModel.h"
#include "editor/CommandTable.h"
#include "editor/PairDrops.h"
#include "editor/PairListDelegate.h"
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
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace quarmel {

namespace {

// Names are compared with the letters A to Z in either case alike; every other character,
// accented letters included, must match exactly.
bool sameName(const QString& a, const QString& b) {
    // For example "Cat" and "cAT" count as the same name, while "É" and "é" do not.
    return LowerAsciiLetters(a) == LowerAsciiLetters(b);
}

// These object names must match the names held in Side and the ones looked up in createPairList
// and updateCommands.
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
    // Example: before {A,B} and after {A,C} gives C; after {A} gives B, the removed one; after
    // {A,B,C} gives C.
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
    // The member pointers let one handler read or write image1 or image2, and the user's left or
    // right folder, without testing which side it is working on.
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
    // Both pointers are filled in by createSide and stay null until then.
    TPictureView* view = nullptr;
    QToolButton* addButton = nullptr;
};

TPairEditor::TPairEditor(ProjectDocument& document, QWidget* parent)
    : QWidget(parent)
    , fDocument(document)
    , fLeft(std::make_unique<Side>(true))
    , fRight(std::make_unique<Side>(false)) {
    setObjectName(QStringLiteral("pairEditor"));
    createCommands();
    auto* splitter = new QSplitter(this);
    splitter->addWidget(createPairList());
    // TViewControls needs both views, so it can only be made once createWorkArea has built the
    // sides.
    splitter->addWidget(createWorkArea());
    fViewControls = new TViewControls(*fLeft->view, *fRight->view, *this);
    // The extra width goes to the picture area; 225 and 783 are the starting widths of the list
    // and of the picture area.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({225, 783});
    createHelpers();
    followDocument();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

TPairEditor::~TPairEditor() {
    // The views outlive the editor's own parts: a selected mark they drop on the way out must
    // not call back into it.
    for (Side* side : {fLeft.get(), fRight.get()})
        side->view->disconnect(this);
    // The helpers and the document likewise lose their connections to this editor before its
    // members are destroyed.
    fProposals->disconnect(this);
    fDocument.disconnect(this);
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
    QUndoStack& history = fDocument.undoStack();
    // Actions made by the undo stack enable themselves and change their text as the stack's state
    // changes.
    QAction* undo = history.createUndoAction(this, QStringLiteral("Undo"));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = history.createRedoAction(this, QStringLiteral("Redo"));
    redo->setObjectName(QStringLiteral("actRedo"));
    // Ctrl+Y redoes as well, wherever the desktop's own key for it is another.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys << QKeySequence(Qt::CTRL | Qt::Key_Y);
    redo->setShortcuts(redoKeys);

    const auto on = [this](const QString& name, std::function<void()> work) {
        OnTriggered(action(name), this, std::move(work));
    };
    on(QStringLiteral("actAddPair"), [this] { addPair(); });
    on(QStringLiteral("actRenamePair"), [this] { renamePair(); });
    on(QStringLiteral("actDeletePair"), [this] { deletePair(); });
    // The sides are held by unique_ptr for the editor's lifetime, so capturing their addresses in
    // the handlers stays valid.
    for (Side* side : {fLeft.get(), fRight.get()}) {
        on(side->setName, [this, side] { setImage(*side); });
        on(side->clearName, [this, side] { clearImage(*side); });
        on(side->deleteName, [this, side] { deleteDifferences(*side); });
    }
}

void TPairEditor::createHelpers() {
    fProposals =
        new TProposals(*this, fDocument, *fLeft->view, *fRight->view,
                       {[this] { return fShownId; },
                        [this](const std::vector<Rect>& rects) { acceptDifferences(rects); }});
    // The list repaints as well, because its delegate marks rows by asking the proposals whether a
    // pair needs a look.
    connect(fProposals, &TProposals::changed, this, &TPairEditor::updateCommands);
    connect(fProposals, &TProposals::changed, tvList->viewport(), qOverload<>(&QWidget::update));
    // With the list's ActionsContextMenu policy, these commands appear in the list's context menu.
    for (const char* name :
         {"actFindDifferences", "actFindAllDifferences", "actCheckPairs", "actAcceptProposals"})
        tvList->addAction(action(QString::fromLatin1(name)));
    // The drop handler is parented to the list and is not kept in a member.
    new TPairDrops(*tvList, *fLeft->view, *fRight->view,
                   {[this](const std::vector<TDifferenceInfo>& pairs) { addPairs(pairs); },
                    [this] { return selectedPair() != nullptr; },
                    [this](bool left, const QString& file) { setPicture(left, file); }});
}

QWidget* TPairEditor::createPairList() {
    tvList = new QListView(this);
    tvList->setObjectName(QStringLiteral("tvList"));
    // One line a pair: the list lays out a project of any size at once.
    tvList->setUniformItemSizes(true);
    tvList->setModel(new PairListModel(fDocument, tvList));
    tvList->setItemDelegate(new TPairListDelegate(tvList, [this](int row) {
        // The null check covers painting that happens before createHelpers has made the proposals.
        return fProposals && fProposals->needsLook(fDocument.pairId(row));
    }));
    tvList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvList->setSelectionMode(QAbstractItemView::SingleSelection);
    tvList->setMinimumWidth(120);
    for (const char* name : {"actAddPair", "actRenamePair", "actDeletePair"})
        tvList->addAction(action(QString::fromLatin1(name)));
    for (const char* name : {"actRenamePair", "actDeletePair"})
        action(QString::fromLatin1(name))->setShortcutContext(Qt::WidgetShortcut);
    tvList->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(tvList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TPairEditor::selectionChanged);

    // The start panel lies over the empty list, centred by a grid layout on the viewport;
    // updateCommands shows it only while there are no pairs.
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
    // Adding a pair reports errors through Reporting; opening the demo is left to whoever handles
    // demoRequested.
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
    // Either side's button turns marking on in both views at once.
    connect(side.addButton, &QToolButton::toggled, this, &TPairEditor::startMarking);
    bar->addWidget(side.addButton);
    bar->addAction(action(side.deleteName));
    column->addWidget(bar);

    side.view = new TPictureView(half);
    side.view->setObjectName(side.left ? QStringLiteral("ievPreviewLeft")
                                       : QStringLiteral("ievPreviewRight"));
    // Each signal names its side, so the handler can update the twin mark in the other view.
    connect(side.view, &TPictureView::markDrawn, this,
            [this, &side](const Rect& rect, bool more) { markDrawn(side, rect, more); });
    connect(side.view, &TPictureView::markChangedByUser, this,
            [this, &side](int index, const Rect& rect) { markChanged(side, index, rect); });
    connect(side.view, &TPictureView::markDragFinished, this,
            [this](int index) { markDragged(index); });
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

void TPairEditor::setPairs(std::vector<TDifferenceInfo> pairs) {
    // Replaces every pair while keeping the document's package, look and file name.
    fDocument.reset(fDocument.package(), fDocument.look(), std::move(pairs), fDocument.fileName());
}

int TPairEditor::currentPairIndex() const {
    // When nothing is current the list gives row -1.
    return tvList->currentIndex().row();
}

void TPairEditor::selectPair(int row) {
    tvList->setCurrentIndex(tvList->model()->index(row, 0));
}

const TDifferenceInfo* TPairEditor::selectedPair() const {
    const int row = currentPairIndex();
    // Points into the document's pair list, so it is read again after anything that may change the
    // document.
    return row >= 0 ? &fDocument.pair(row) : nullptr;
}

// ---- Pair commands ---------------------------------------------------------------------

bool TPairEditor::pairNameExists(const QString& name) const {
    const std::vector<TDifferenceInfo>& pairs = fDocument.pairs();
    return std::any_of(pairs.begin(), pairs.end(),
                       [&](const TDifferenceInfo& pair) { return sameName(pair.caption, name); });
}

// Asks until the name is free or the user returns an empty name. With a pair named "Cat", typing
// "cat" asks again with "cat" filled in. When renaming, the pair's own name also counts as taken.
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
    pushEdit(new AddPairsCommand(fDocument, pairCount(), {pair}));
}

void TPairEditor::addPairs(std::vector<TDifferenceInfo> pairs) {
    QStringList taken;
    // A name must be free both in the document and among the names already accepted in this batch,
    // so two dropped pairs cannot get the same name.
    const auto exists = [&](const QString& name) {
        return pairNameExists(name) ||
               std::any_of(taken.begin(), taken.end(),
                           [&](const QString& other) { return sameName(name, other); });
    };
    for (TDifferenceInfo& pair : pairs) {
        while (exists(pair.caption)) {
            pair.caption =
                Prompter().inputText(this, LangText(Text::PairNamePrompt), pair.caption, true);
            // An empty answer abandons the whole batch and nothing is added.
            if (pair.caption.isEmpty())
                return;
        }
        taken << pair.caption;
    }
    if (!pairs.empty())
        pushEdit(new AddPairsCommand(fDocument, pairCount(), std::move(pairs)));
}

void TPairEditor::renamePair() {
    const TDifferenceInfo* pair = selectedPair();
    if (!pair)
        return;
    const QString name = askPairName(pair->caption);
    if (name.isEmpty())
        return;
    TDifferenceInfo renamed = *selectedPair();
    renamed.caption = name;
    changeSelectedPair(renamed, EditId::RenamePair);
}

void TPairEditor::deletePair() {
    const TDifferenceInfo* pair = selectedPair();
    if (!pair)
        return;
    // The pair is deleted only when the user answers Ok.
    if (Prompter().message(this, QMessageBox::Question, LangText(Text::DeletePair, pair->caption),
                           QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    pushEdit(new DeletePairCommand(fDocument, currentPairIndex()));
}

void TPairEditor::changeSelectedPair(const TDifferenceInfo& after, EditId kind) {
    pushEdit(new ChangePairCommand(fDocument, currentPairIndex(), after, kind));
}

void TPairEditor::pushEdit(QUndoCommand* command) {
    // QUndoStack::push runs the command's redo at once, so the document's signals reach this
    // editor while fPushing is true; the scope guard clears it even if push throws.
    fPushing = true;
    const auto done = qScopeGuard([this] { fPushing = false; });
    fDocument.undoStack().push(command);
}

void TPairEditor::selectionChanged() {
    const int row = currentPairIndex();
    // No selection maps to id 0. Because the comparison is by id, a row that moves, for example
    // when a pair above it is deleted, does not reload the views.
    const PairId current = row >= 0 ? fDocument.pairId(row) : 0;
    if (current == fShownId)
        return;
    fShownId = current;
    showSelectedPairReporting();
    fViewControls->showFromStart();
    updateCommands();
}

void TPairEditor::showSelectedPairReporting() {
    RunReporting(this, [this] { showSelectedPair(); });
}

void TPairEditor::showSelectedPair() {
    // Any marking in progress ends before the views are refilled.
    endMarking();
    fProposals->show(fShownId);
    const TDifferenceInfo* pair = selectedPair();
    fShown = pair ? *pair : TDifferenceInfo();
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
            // Only the first failure is kept; both sides are still processed and the marks are
            // added even to a view whose picture failed. The error is thrown at the end.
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
    // The sides are told apart by address.
    return &side == fLeft.get() ? *fRight : *fLeft;
}

void TPairEditor::setImage(Side& side) {
    // The guard refreshes the commands even when the dialog is cancelled or loading throws.
    const auto refresh = qScopeGuard([this] { updateCommands(); });
    TUser& user = UserSettings();
    const QString fileName = Prompter().openFileName(this, action(side.setName)->text(),
                                                     ExtractFilePath(user.*side.startFolder),
                                                     LangText(Text::PictureFilter));
    if (!fileName.isEmpty())
        setPicture(side, fileName);
}

void TPairEditor::setPicture(bool left, const QString& fileName) {
    setPicture(left ? *fLeft : *fRight, fileName);
}

void TPairEditor::setPicture(Side& side, const QString& fileName) {
    const auto refresh = qScopeGuard([this] { updateCommands(); });
    // Both picture dialogs start where the last picture was chosen: a pair's two pictures
    // usually lie together.
    TUser& user = UserSettings();
    user.leftImage = user.rightImage = fileName;
    const TDifferenceInfo* pair = selectedPair();
    if (!pair)
        return;
    // The picture is loaded before the edit is pushed, so a file that fails to load throws here
    // and leaves the pair unchanged.
    side.view->loadPicture(fileName);
    TDifferenceInfo after = *pair;
    after.*side.image = fileName;
    changeSelectedPair(after, EditId::SetPicture);
}

void TPairEditor::clearImage(Side& side) {
    if (const TDifferenceInfo* pair = selectedPair()) {
        TDifferenceInfo after = *pair;
        after.*side.image = QString();
        changeSelectedPair(after, EditId::ClearPicture);
    }
    // The view is cleared even when no pair is selected.
    side.view->clearPicture();
    updateCommands();
}

void TPairEditor::deleteDifferences(Side& side) {
    const std::vector<int> doomed = side.view->selectedMarks();
    if (const TDifferenceInfo* pair = selectedPair(); pair && !doomed.empty()) {
        TDifferenceInfo after = *pair;
        // Removing from the back keeps the remaining indices valid: with {1,3}, removing 3 first
        // leaves 1 pointing at the same mark.
        for (auto index = doomed.rbegin(); index != doomed.rend(); ++index)
            after.removeDifference(*index);
        changeSelectedPair(after, EditId::DeleteDifferences);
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
        // Blocking stops the toggled(false) signal from calling startMarking and so endMarking
        // again.
        const QSignalBlocker quiet(side->addButton);
        side->addButton->setChecked(false);
    }
}

void TPairEditor::markDrawn(Side& side, const Rect& rect, bool more) {
    // Marking ends after one mark unless more is set or the view controls ask to keep marking.
    if (!more && !fViewControls->keepMarking())
        endMarking();
    if (const TDifferenceInfo* pair = selectedPair()) {
        TDifferenceInfo after = *pair;
        after.addDifference(rect);
        changeSelectedPair(after, EditId::AddDifference);
    } else {
        // With no pair there is nothing to edit, so the mark is only copied to the other view so
        // that both show it.
        otherSide(side).view->addDifferenceMark(rect);
    }
    updateCommands();
}

void TPairEditor::acceptDifferences(const std::vector<Rect>& rects) {
    const TDifferenceInfo* pair = selectedPair();
    if (!pair)
        return;
    TDifferenceInfo after = *pair;
    for (const Rect& rect : rects)
        after.addDifference(rect);
    // All the accepted rectangles make one edit, undone as a whole.
    changeSelectedPair(after, EditId::AcceptDifferences);
    updateCommands();
}

// While a mark is dragged its twin follows; the pair changes once the drag ends.
void TPairEditor::markChanged(Side& side, int index, const Rect& rect) {
    // The twin has the same index in the other view.
    otherSide(side).view->setMarkRect(index, rect);
    updateCommands();
}

void TPairEditor::moveMarks(Side& side, int dx, int dy) {
    const std::vector<int> moving = side.view->selectedMarks();
    const TDifferenceInfo* pair = selectedPair();
    if (moving.empty() || !pair)
        return;
    TDifferenceInfo after = *pair;
    for (int index : moving) {
        Rect rect = after.getDifference(index);
        // Example: dx 1 and dy 0 shifts both Left and Right by one and leaves Top and Bottom as
        // they were. All the selected marks move in one edit.
        rect.Left += dx;
        rect.Right += dx;
        rect.Top += dy;
        rect.Bottom += dy;
        after.setDifference(index, rect);
    }
    changeSelectedPair(after, EditId::MoveDifferencesByKey);
}

void TPairEditor::markDragged(int index) {
    const TDifferenceInfo* pair = selectedPair();
    // The rectangle is read from the left view whatever side was dragged, since markChanged keeps
    // the twin marks equal.
    if (!pair || index >= fLeft->view->markCount())
        return;
    TDifferenceInfo after = *pair;
    after.setDifference(index, fLeft->view->markRect(index));
    // A drag that ends where it began makes no edit.
    if (!(after == *pair))
        changeSelectedPair(after, EditId::MoveDifference);
}

// ---- Following the document ------------------------------------------------------------

void TPairEditor::followDocument() {
    connect(&fDocument, &ProjectDocument::wasReset, this, &TPairEditor::documentReset);
    connect(&fDocument, &ProjectDocument::pairsInserted, this, &TPairEditor::pairsInserted);
    connect(&fDocument, &ProjectDocument::pairsAboutToBeRemoved, this,
            &TPairEditor::pairsAboutToBeRemoved);
    connect(&fDocument, &ProjectDocument::pairsRemoved, this, &TPairEditor::pairsRemoved);
    connect(&fDocument, &ProjectDocument::pairAboutToChange, this, &TPairEditor::pairAboutToChange);
    connect(&fDocument, &ProjectDocument::pairChanged, this, &TPairEditor::pairChanged);
}

// Another project: its first pair is shown.
void TPairEditor::documentReset() {
    endMarking();
    fProposals->forgetAll();
    fShownId = 0;
    fShown = {};
    clearViews();
    // clearViews covers an empty project, where selectionChanged returns early because the id is
    // already 0.
    if (pairCount() > 0)
        selectPair(0);
    selectionChanged();
    updateCommands();
}

// Of new pairs, only the last is shown: pictures are loaded once, however many pairs come.
void TPairEditor::pairsInserted(int row, int count) {
    // Example: three pairs inserted at row 5 select row 7.
    selectPair(row + count - 1);
    selectionChanged();
    updateCommands();
}

void TPairEditor::pairsAboutToBeRemoved(int row, int count) {
    endMarking();
    // The ids are read here because the rows still exist until the removal is done.
    for (int i = row; i < row + count; ++i)
        fProposals->forget(fDocument.pairId(i));
}

void TPairEditor::pairsRemoved() {
    // With an empty list selectionChanged sees id 0 and does nothing, so the views are cleared
    // here.
    if (pairCount() == 0) {
        fShownId = 0;
        fShown = {};
        clearViews();
    }
    selectionChanged();
    updateCommands();
}

void TPairEditor::pairAboutToChange(int row) {
    // A copy of the pair before the change, compared against the changed pair in pairChanged.
    fChanging = fDocument.pair(row);
}

void TPairEditor::pairChanged(int row) {
    const TDifferenceInfo& pair = fDocument.pair(row);
    const PairId id = fDocument.pairId(row);
    const bool newPictures = pair.image1 != fChanging.image1 || pair.image2 != fChanging.image2;
    if (newPictures)
        fProposals->forget(id); // they were found on other pictures
    if (id != fShownId) {
        // An undone or redone change to another pair shows that pair.
        selectPair(row);
    } else if (newPictures) {
        // The views are filled again where they were.
        const QPoint left = fLeft->view->scrollPosition();
        const QPoint right = fRight->view->scrollPosition();
        showSelectedPairReporting();
        fLeft->view->setScrollPosition(left);
        fRight->view->setScrollPosition(right);
    } else {
        // Only the marks changed, so the pictures stay loaded and showMarks updates the marks in
        // place.
        fShown = pair;
        showMarks();
        fProposals->showEmptyMarks(id);
    }
    // A change the history makes is shown where it is; the user's own is where the user looks.
    const std::optional<Rect> changed = changedDifference(fChanging, pair);
    // fPushing is false only during an undo or redo, when both views scroll to the changed
    // rectangle.
    if (changed && !fPushing) {
        fLeft->view->showArea(*changed);
        fRight->view->showArea(*changed);
    }
    updateCommands();
}

// Marks the views show already stay, with their selection.
void TPairEditor::showMarks() {
    const std::vector<Rect>& marks = fShown.differences();
    const int count = static_cast<int>(marks.size());
    for (Side* side : {fLeft.get(), fRight.get()}) {
        TPictureView& view = *side->view;
        // Views keep no way of removing a single mark here, so when there are too many marks they
        // are all cleared and added again; for example three shown marks against two in the pair
        // become two new marks.
        if (view.markCount() > count)
            view.clearMarks();
        for (int i = 0; i < count; ++i) {
            const Rect& rect = marks[static_cast<std::size_t>(i)];
            if (i >= view.markCount())
                view.addDifferenceMark(rect);
            else if (!(view.markRect(i) == rect))
                view.setMarkRect(i, rect);
        }
    }
}

void TPairEditor::updateCommands() {
    const bool selected = currentPairIndex() >= 0;
    // A difference can be added only when both sides have a picture, because every mark lies on
    // both.
    const bool bothPictures = fLeft->view->hasPicture() && fRight->view->hasPicture();
    pnlStart->setVisible(pairCount() == 0);
    action(QStringLiteral("actDeletePair"))->setEnabled(selected);
    for (Side* side : {fLeft.get(), fRight.get()}) {
        const bool picture = selected && side->view->hasPicture();
        side->addButton->setEnabled(selected && bothPictures);
        action(side->setName)->setEnabled(selected);
        action(side->clearName)->setEnabled(picture);
        // A side's delete command needs that side's picture and at least one selected mark.
        action(side->deleteName)->setEnabled(picture && !side->view->selectedMarks().empty());
    }
    fProposals->updateCommands(fShownId, selected && bothPictures);
    // stateChanged is emitted last, once every command's state is up to date.
    emit stateChanged();
}

} // namespace quarmel
