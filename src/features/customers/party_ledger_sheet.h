#pragma once

#include "core/customer/customer_models.h"

#include <qcorotask.h>

class QWidget;

// Opens a customer's ledger over the caller's screen (from the customers list, global search and
// the party ledger report); completes when it closes. For now the sheet names the customer and
// says that the statement will be shown there.
QCoro::Task<> showPartyLedgerSheet(const QWidget *context, Customer customer);
