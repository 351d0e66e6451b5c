#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace quarmel {

// Draws a pair of the pair list: its name, and at the right its number of differences, after
// a warning sign when the pair needs a look.
class TPairListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TPairListDelegate(QObject* parent, std::function<bool(int row)> needsLook)
        : QStyledItemDelegate(parent)
        , fNeedsLook(std::move(needsLook)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    std::function<bool(int row)> fNeedsLook;
};

} // namespace quarmel
