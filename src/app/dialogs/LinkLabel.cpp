/*
 * Shows its address as a link (underlined, blue, under a hand cursor) and opens it through
 * ShellOpen on a left-button release.
 */
#include "dialogs/LinkLabel.h"

#include "util/AppUtils.h"

#include <QMouseEvent>

namespace quarmel {

TLinkLabel::TLinkLabel(const QString& url, QWidget* parent)
    : QLabel(url, parent)
    , url_(url) {
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::blue);
    setPalette(colours);
    setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label's rectangle, after dragging off it, opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        ShellOpen(url_);
    QLabel::mouseReleaseEvent(event);
}

} // namespace quarmel
