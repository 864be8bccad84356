#pragma once

#include "core/suppliers/supplier_models.h"

#include <qcorotask.h>

class QWidget;
class StoreSession;

// The suppliers section.
QWidget *makeSuppliersScreen(const StoreSession &session);

// Opens a supplier's ledger over the caller's screen (from the suppliers list and the party
// ledger report), in a store scope of its own; the supplier needs at least an id and a name.
// Completes when it closes.
QCoro::Task<> showSupplierLedgerSheet(const QWidget *context, const StoreSession &session, Supplier supplier);
