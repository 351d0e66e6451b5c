#pragma once

#include <QStyledItemDelegate>

namespace quarmel {

// Draws a pair of the pair list: its name, and at the right its number of differences.
class TPairListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace quarmel
