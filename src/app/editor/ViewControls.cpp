/*
 * Creates the View commands on the owner widget and wires them to the two picture views and to the
 * preferences loaded at construction. Each toggle updates its preference field and saves at once;
 * the mark style goes to both views, and linking goes to the TViewLink that does the following.
 * Zoom commands apply to one leading view, and to the other only when the views are unlinked,
 * since the link otherwise copies the zoom across. Whichever view reports a zoom last sets fZoom,
 * passed on through zoomChanged.
 */
#include "editor/ViewControls.h"

#include "dialogs/ErrorGuard.h"
#include "editor/CommandTable.h"
#include "editor/PictureView.h"
#include "editor/ViewLink.h"

#include <QAction>
#include <QActionGroup>
#include <QWidget>

namespace quarmel {

namespace {

const CommandText ViewCommands[] = {
    {"actZoomIn", "Zoom &in", "Zoom in (Ctrl++, or Ctrl and the mouse wheel)", {}},
    {"actZoomOut", "Zoom &out", "Zoom out (Ctrl+-)", {}},
    {"actZoomFit", "&Fit", "Show the whole pictures (Ctrl+0)", QKeySequence(Qt::CTRL | Qt::Key_0)},
    {"actZoom100", "&100%", "Show the pictures at their own size (Ctrl+1)",
     QKeySequence(Qt::CTRL | Qt::Key_1)},
    {"actLinkViews", "&Link the views", "Scroll and zoom both pictures together", {}},
    {"actKeepMarking",
     "&Keep marking",
     "Stay in the marking mode after each difference (Esc ends it)",
     {}},
    {"actMarkDarken", "Marks &darken", "Show differences darkened", {}},
    {"actMarkOutline",
     "Marks &outlined",
     "Show differences as outlines the picture shows through",
     {}},
};

} // namespace

TViewControls::TViewControls(TPictureView& left, TPictureView& right, QWidget& owner)
    : QObject(&owner)
    , fLeft(left)
    , fRight(right)
    , fLink(new TViewLink(left, right, this))
    , fPreferences(TEditorPreferences::Load()) {
    createCommands(owner);
    fLink->setLinked(fPreferences.linkedViews);
    setMarkStyle(fPreferences.markStyle);
    for (TPictureView* view : {&fLeft, &fRight}) {
        // Both views report, so fZoom holds the zoom of whichever view changed last.
        connect(view, &TPictureView::zoomChanged, this, [this](double zoom) {
            fZoom = zoom;
            emit zoomChanged(zoom);
        });
    }
}

TViewControls::~TViewControls() = default;

QAction* TViewControls::checkable(QWidget& owner, const char* name, bool checked) {
    QAction* command = FindCommand(owner, QString::fromLatin1(name));
    command->setCheckable(true);
    command->setChecked(checked);
    return command;
}

void TViewControls::createCommands(QWidget& owner) {
    CreateCommands(owner, ViewCommands);
    const auto on = [&owner](const char* name, std::function<void()> work) {
        OnTriggered(FindCommand(owner, QString::fromLatin1(name)), &owner, std::move(work));
    };
    // The platform's zoom keys, known only once the application runs; Ctrl+= too, as the
    // plus sign needs Shift on most keyboards.
    FindCommand(owner, QStringLiteral("actZoomIn"))
        ->setShortcuts(
            {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    FindCommand(owner, QStringLiteral("actZoomOut"))->setShortcut(QKeySequence::ZoomOut);
    on("actZoomIn", [this] { zoomViews([](TPictureView& view) { view.zoomIn(); }); });
    on("actZoomOut", [this] { zoomViews([](TPictureView& view) { view.zoomOut(); }); });
    on("actZoomFit", [this] { zoomViews([](TPictureView& view) { view.zoomToFit(); }); });
    on("actZoom100", [this] { zoomViews([](TPictureView& view) { view.setZoom(1); }); });

    // The check state is set before this connection exists, so building the commands saves
    // nothing; the constructor then sets the link itself.
    connect(checkable(owner, "actLinkViews", fPreferences.linkedViews), &QAction::toggled, this,
            [this](bool linked) {
                fLink->setLinked(linked);
                fPreferences.linkedViews = linked;
                savePreferences();
            });
    connect(checkable(owner, "actKeepMarking", fPreferences.keepMarking), &QAction::toggled, this,
            [this](bool keep) {
                fPreferences.keepMarking = keep;
                savePreferences();
            });
    // The group keeps the two style choices exclusive: checking one unchecks the other.
    auto* styles = new QActionGroup(this);
    const std::pair<const char*, MarkStyle> choices[] = {{"actMarkDarken", MarkStyle::Darken},
                                                         {"actMarkOutline", MarkStyle::Outline}};
    for (const auto& [name, style] : choices) {
        QAction* choice = checkable(owner, name, fPreferences.markStyle == style);
        styles->addAction(choice);
        // Connected to triggered, not toggled, so only the user's choice saves, not the automatic
        // unchecking of the other style.
        connect(choice, &QAction::triggered, this, [this, style = style] {
            setMarkStyle(style);
            savePreferences();
        });
    }
}

template <typename Zoom> void TViewControls::zoomViews(Zoom zoom) {
    // Fit zooms the view whose picture needs the smaller zoom to fit; the other follows.
    TPictureView& leader = fLeft.fitZoom() <= fRight.fitZoom() ? fLeft : fRight;
    // With fit zooms of 0.5 (left) and 0.8 (right), Fit zooms the left view to 0.5; when linked
    // the right follows at 0.5, so the picture needing 0.5 fits and both show at one scale.
    zoom(leader);
    // Unlinked, each view runs the same operation on its own, so Fit fits each view to its own
    // picture.
    if (!fLink->isLinked())
        zoom(&leader == &fLeft ? fRight : fLeft);
}

void TViewControls::showFromStart() {
    // With opening zooms of 0.6 (left) and 1.2 (right), the left leads and fits; linked, the loop
    // stops and the right follows at the left's zoom; unlinked, the right shows at 100% since 1.2
    // is not below 1.
    TPictureView& leader = fLeft.openingZoom() <= fRight.openingZoom() ? fLeft : fRight;
    for (TPictureView* view : {&leader, &leader == &fLeft ? &fRight : &fLeft}) {
        if (view->openingZoom() < 1)
            view->zoomToFit();
        else
            view->setZoom(1);
        view->setScrollPosition({0, 0});
        if (fLink->isLinked())
            break;
    }
}

// Only records the style in the preferences; callers save, and the constructor applies the loaded
// style without saving.
void TViewControls::setMarkStyle(MarkStyle style) {
    fPreferences.markStyle = style;
    fLeft.setMarkStyle(style);
    fRight.setMarkStyle(style);
}

void TViewControls::savePreferences() {
    fPreferences.save();
}

} // namespace quarmel
