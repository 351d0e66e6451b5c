#pragma once

#include <QAbstractListModel>

namespace quarmel {

class ProjectDocument;

// The document's pairs as a list for item views: one row a pair, shown by its name, in the
// document's order. Follows the document's signals; it holds no pair itself.
class PairListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        DifferenceCountRole = Qt::UserRole + 1, // int: the pair's number of differences
        PairIdRole,                             // PairId as qulonglong
    };

    explicit PairListModel(ProjectDocument& document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    ProjectDocument& fDocument;
};

} // namespace quarmel
