#pragma once

#include "core/supplier/supplier_models.h"

#include <qcorotask.h>

class QWidget;

// Opens a supplier's ledger over the caller's screen (from the suppliers list and the party
// ledger report); completes when it closes. For now the sheet names the supplier and says that
// the statement will be shown there.
QCoro::Task<> showSupplierLedgerSheet(const QWidget *context, Supplier supplier);
