#pragma once

#include "core/customers/customer_models.h"

#include <qcorotask.h>

class QWidget;
class StoreSession;

// The customers section.
QWidget *makeCustomersScreen(const StoreSession &session);

// Opens a customer's ledger over the caller's screen (from the customers list, global search and
// the party ledger report); the customer needs at least an id and a name. Completes when it
// closes.
QCoro::Task<> showPartyLedgerSheet(const QWidget *context, const StoreSession &session, Customer customer);
