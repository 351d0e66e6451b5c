/*
 * Presents the document's pairs as a flat list for views. It forwards the document's insert,
 * remove, reset and change signals to the matching model notifications, and reads each row
 * straight from the document.
 */
#include "document/PairListModel.h"

#include "document/ProjectDocument.h"

namespace quarmel {

PairListModel::PairListModel(ProjectDocument& document, QObject* parent)
    : QAbstractListModel(parent)
    , fDocument(document) {
    connect(&document, &ProjectDocument::aboutToReset, this, [this] { beginResetModel(); });
    connect(&document, &ProjectDocument::wasReset, this, [this] { endResetModel(); });
    // Rows are inclusive, so inserting three pairs at row 2 announces rows 2 to 4. The remove
    // handler below uses the same rule.
    connect(&document, &ProjectDocument::pairsAboutToBeInserted, this,
            [this](int row, int count) { beginInsertRows({}, row, row + count - 1); });
    connect(&document, &ProjectDocument::pairsInserted, this, [this] { endInsertRows(); });
    connect(&document, &ProjectDocument::pairsAboutToBeRemoved, this,
            [this](int row, int count) { beginRemoveRows({}, row, row + count - 1); });
    connect(&document, &ProjectDocument::pairsRemoved, this, [this] { endRemoveRows(); });
    // A changed pair refreshes only its own row, across every role.
    connect(&document, &ProjectDocument::pairChanged, this, [this](int row) {
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed);
    });
}

int PairListModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has rows, since the list has no children.
    return parent.isValid() ? 0 : fDocument.pairCount();
}

QVariant PairListModel::data(const QModelIndex& index, int role) const {
    // Indices past the document's current count give an empty value rather than reading beyond the
    // list.
    if (!index.isValid() || index.row() >= fDocument.pairCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return fDocument.pair(index.row()).caption;
    case DifferenceCountRole:
        return fDocument.pair(index.row()).differenceCount();
    case PairIdRole:
        // The pair identity is wrapped as qulonglong so views can carry it in a QVariant.
        return QVariant::fromValue<qulonglong>(fDocument.pairId(index.row()));
    default:
        return {};
    }
}

} // namespace quarmel
