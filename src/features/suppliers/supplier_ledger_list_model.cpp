#include "features/suppliers/supplier_ledger_list_model.h"

SupplierLedgerListModel::SupplierLedgerListModel(QObject *parent)
    : LedgerListModel(parent)
{
}

void SupplierLedgerListModel::setLedger(const QList<SupplierLedgerEntry> &entries)
{
    m_entries = entries;
    QList<bool> opensPurchase;
    for (const SupplierLedgerEntry &entry : entries)
        opensPurchase.append(entry.purchaseId.has_value());
    setLines(StatementLine::listOf(entries), opensPurchase);
}

const SupplierLedgerEntry &SupplierLedgerListModel::entryAt(int row) const
{
    return m_entries.at(replyIndex(row));
}

#include "moc_supplier_ledger_list_model.cpp"
