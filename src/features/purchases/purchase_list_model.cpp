#include "features/purchases/purchase_list_model.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "ui/widgets/painted_row_actions.h"

PurchaseListModel::PurchaseListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void PurchaseListModel::setItems(const QList<PurchaseListItem> &items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

int PurchaseListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QString PurchaseListModel::subtitleOf(const PurchaseListItem &item)
{
    // Both are optional and both may be digits alone: the reference says what it is, as on the
    // purchase's own page, so a phone is never read as the reference the other rows show.
    QStringList parts;
    if (item.supplierPhone && !item.supplierPhone->isEmpty())
        parts.append(*item.supplierPhone);
    if (item.referenceNumber && !item.referenceNumber->isEmpty())
        parts.append(QStringLiteral("Ref ") + *item.referenceNumber);
    parts.append(shortDateText(istDate(item.purchaseDate)));
    return parts.join(QStringLiteral(" · "));
}

QVariant PurchaseListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const PurchaseListItem &item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case SupplierRole:
        return item.supplierName;
    case SubtitleRole:
        return subtitleOf(item);
    case TotalTextRole:
        return formatMoney(item.grandTotal);
    case SubtotalTextRole:
        return QStringLiteral("Subtotal ") + formatMoney(item.subtotal);
    case Qt::AccessibleTextRole:
        return PaintedRowActions::summary({item.supplierName, subtitleOf(item), formatMoney(item.grandTotal),
                                           data(index, SubtotalTextRole).toString()});
    case IdRole:
        return item.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> PurchaseListModel::roleNames() const
{
    return {{SupplierRole, "supplier"},
            {SubtitleRole, "subtitle"},
            {TotalTextRole, "totalText"},
            {SubtotalTextRole, "subtotalText"},
            {IdRole, "id"}};
}

#include "moc_purchase_list_model.cpp"
