#include "features/suppliers/supplier_ledger_sheet.h"

#include "features/parties/ledger_stand_in_sheet.h"

QCoro::Task<> showSupplierLedgerSheet(const QWidget *context, Supplier supplier)
{
    return showLedgerStandInSheet(context, QStringLiteral("supplierLedger"),
                                  supplier.name + QStringLiteral(" — Supplier Ledger"), supplier.name);
}
