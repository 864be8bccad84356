/*
 * Feeds a list view with the loaded bills and keeps the ids the user selected. The bills and the
 * selection are held apart and joined by bill id, so resetting or adding rows leaves the selection
 * alone. Edits that change the selection end in selectionEdited, which repaints the loaded rows
 * and tells listeners.
 */
#include "features/billing/bill_list_model.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "features/billing/bill_text.h"
#include "ui/widgets/painted_row_actions.h"

BillListModel::BillListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int BillListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_bills.size());
}

// An index that is invalid, out of range or below another row gives an empty value, so the row
// lookup after the check stays within the list.
QVariant BillListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Bill &bill = m_bills.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case InvoiceNumberRole:
        return bill.invoiceNumber;
    case IdRole:
        return bill.id;
    // The date is the bill's day in India: a bill of 20:00 UTC on 4 March reads as 5 March.
    case SubtitleRole: {
        QString text = bill.customerName.value_or(QStringLiteral("Walk-in")) + QStringLiteral(" · ") +
                       shortDateText(istDate(bill.billDate));
        if (bill.createdByName)
            text += QStringLiteral(" · by ") + *bill.createdByName;
        return text;
    }
    case AmountTextRole:
        return formatMoney(bill.grandTotal);
    case DueTextRole:
        return billDueText(bill);
    case StatusRole:
        return bill.paymentStatus;
    case StatusTextRole:
        return billStatusText(bill);
    case SelectedRole:
        return m_selected.contains(bill.id);
    case Qt::AccessibleTextRole:
        return PaintedRowActions::summary(
            {bill.invoiceNumber, data(index, SubtitleRole).toString(), formatMoney(bill.grandTotal),
             data(index, DueTextRole).toString(),
             billStatusText(bill),
             m_selected.contains(bill.id) ? QStringLiteral("Selected") : QString()});
    default:
        return {};
    }
}

// The base class's names are not merged in, so the display and accessible texts are reached by
// role number, not by name.
QHash<int, QByteArray> BillListModel::roleNames() const
{
    return {{IdRole, "id"},
            {InvoiceNumberRole, "invoiceNumber"},
            {SubtitleRole, "subtitle"},
            {AmountTextRole, "amountText"},
            {DueTextRole, "dueText"},
            {StatusRole, "status"},
            {StatusTextRole, "statusText"},
            {SelectedRole, "selected"}};
}

void BillListModel::setBills(QList<Bill> bills)
{
    beginResetModel();
    m_bills = std::move(bills);
    endResetModel();
}

// An empty page returns early because its last row would come before its first. The range is
// inclusive: 5 bills below 20 shown become rows 20 to 24.
void BillListModel::appendBills(QList<Bill> bills)
{
    if (bills.isEmpty())
        return;
    const int first = int(m_bills.size());
    beginInsertRows({}, first, first + int(bills.size()) - 1);
    m_bills.append(std::move(bills));
    endInsertRows();
}

void BillListModel::setSelected(const QString &id, bool selected)
{
    if (selected == m_selected.contains(id))
        return;
    if (selected)
        m_selected.append(id);
    else
        m_selected.removeAll(id);
    selectionEdited();
}

bool BillListModel::allLoadedSelected() const
{
    if (m_bills.isEmpty())
        return false;
    for (const Bill &bill : m_bills) {
        if (!m_selected.contains(bill.id))
            return false;
    }
    return true;
}

// With A, B and C loaded and B and X selected, selecting gives B, X, A, C; deselecting then leaves
// X. The contains check keeps an id from being listed twice.
void BillListModel::setLoadedSelected(bool selected)
{
    for (const Bill &bill : m_bills) {
        if (selected && !m_selected.contains(bill.id))
            m_selected.append(bill.id);
        else if (!selected)
            m_selected.removeAll(bill.id);
    }
    selectionEdited();
}

void BillListModel::clearSelection()
{
    if (m_selected.isEmpty())
        return;
    m_selected.clear();
    selectionEdited();
}

// With no rows there is no valid index to report, but selectionChanged still goes out, since
// selected ids may belong to bills that are not loaded.
void BillListModel::selectionEdited()
{
    if (!m_bills.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_bills.size()) - 1), {SelectedRole});
    Q_EMIT selectionChanged();
}

#include "moc_bill_list_model.cpp"
