#pragma once

#include "core/purchases/purchase_models.h"

#include <QAbstractListModel>

// The rows of the purchases list, with their texts ready to paint.
class PurchaseListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        SupplierRole = Qt::UserRole + 1,
        SubtitleRole, // phone, "Ref " and the reference, IST day, joined by " · "
        TotalTextRole,
        SubtotalTextRole,
        IdRole,
    };

    explicit PurchaseListModel(QObject *parent = nullptr);

    void setItems(const QList<PurchaseListItem> &items);
    const QList<PurchaseListItem> &items() const { return m_items; }
    const PurchaseListItem &itemAt(int row) const { return m_items.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString subtitleOf(const PurchaseListItem &item);

private:
    QList<PurchaseListItem> m_items;
};
