#pragma once

#include "core/suppliers/supplier_models.h"

#include <qcorotask.h>

class QWidget;

// The suppliers section.
QWidget *makeSuppliersScreen();

// Opens a supplier's ledger over the caller's screen (from the suppliers list and the party
// ledger report); the supplier needs at least an id and a name. The sheet keeps the caller's
// store scope for the purchase pages it opens. Completes when it closes.
QCoro::Task<> showSupplierLedgerSheet(const QWidget *context, Supplier supplier);
