/*
 * Paints one pair list row in two parts. The base class draws the name in a rect narrowed by the
 * width of the count text plus a space at each end. The count, led by the warning sign when
 * fNeedsLook says the row needs a look, is then drawn right-aligned in the selected or placeholder
 * text colour.
 */
#include "editor/PairListDelegate.h"

#include "document/PairListModel.h"

#include <QPainter>

namespace quarmel {

void TPairListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QString number = QString::number(index.data(PairListModel::DifferenceCountRole).toInt());
    const QString count = fNeedsLook(index.row()) ? QStringLiteral("\u26A0 ") + number : number;
    const int margin = option.fontMetrics.horizontalAdvance(u' ');
    const int countWidth = option.fontMetrics.horizontalAdvance(count) + 2 * margin;
    // The name is drawn, and cut, left of the number.
    QStyleOptionViewItem name = option;
    // Narrowing the rect makes the base class cut the name before it reaches the count; e.g. a
    // 200-pixel row with a 30-pixel count leaves 170 pixels for the name.
    name.rect.setRight(option.rect.right() - countWidth);
    QStyledItemDelegate::paint(painter, name, index);
    // The base class highlights only the narrowed rect, so the strip on its right is filled too,
    // keeping a selected row highlighted across its whole width.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect.adjusted(name.rect.width(), 0, 0, 0),
                          option.palette.highlight());
    painter->save();
    painter->setPen(option.palette.color(option.state & QStyle::State_Selected
                                             ? QPalette::HighlightedText
                                             : QPalette::PlaceholderText));
    painter->drawText(option.rect.adjusted(0, 0, -margin, 0), Qt::AlignRight | Qt::AlignVCenter,
                      count);
    painter->restore();
}

} // namespace quarmel
