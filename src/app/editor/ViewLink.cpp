/*
 * Connects each view's scroll bars and zoom to a follow of the other, in both directions.
 * fFollowing stops the echo: while the follower is being set, its own scroll and zoom changes call
 * follow back, which returns at once, so each move makes one copy.
 */
#include "editor/ViewLink.h"

#include "editor/PictureView.h"

#include <QScopedValueRollback>
#include <QScrollBar>

namespace quarmel {

TViewLink::TViewLink(TPictureView& first, TPictureView& second, QObject* parent)
    : QObject(parent)
    , fFirst(first)
    , fSecond(second) {
    connectFollower(first, second);
    connectFollower(second, first);
}

void TViewLink::connectFollower(TPictureView& leader, TPictureView& follower) {
    const auto follow = [this, &leader, &follower] { this->follow(leader, follower); };
    connect(leader.horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
    connect(leader.verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
    connect(&leader, &TPictureView::zoomChanged, this, follow);
}

void TViewLink::setLinked(bool linked) {
    // Linking brings the second view to the first at once; unlinking leaves both views where they
    // are.
    fLinked = linked;
    if (linked)
        follow(fFirst, fSecond);
}

void TViewLink::follow(const TPictureView& leader, TPictureView& follower) {
    if (!fLinked || fFollowing)
        return;
    const QScopedValueRollback busy(fFollowing, true);
    follower.setZoom(leader.zoom());
    // One zoom, so the same scroll positions show the same picture pixels.
    follower.setScrollPosition(leader.scrollPosition());
}

} // namespace quarmel
