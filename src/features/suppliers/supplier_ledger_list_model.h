#pragma once

#include "core/suppliers/supplier_models.h"
#include "features/shared/ledger_list_model.h"

#include <QList>

// A supplier's statement as list rows, newest first; a row that belongs to a purchase offers to
// open it.
class SupplierLedgerListModel : public LedgerListModel {
    Q_OBJECT
public:
    explicit SupplierLedgerListModel(QObject *parent = nullptr);

    // entries in reply order.
    void setLedger(const QList<SupplierLedgerEntry> &entries);
    // The entry a row shows.
    const SupplierLedgerEntry &entryAt(int row) const;

private:
    QList<SupplierLedgerEntry> m_entries; // reply order
};
