#pragma once

#include "core/accounts/account_models.h"
#include "core/purchase_returns/purchase_return_models.h"
#include "core/purchases/purchase_models.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <optional>

class QWidget;
class StoreSession;

// The purchase returns section.
QWidget *makePurchaseReturnsScreen(const StoreSession &session);

// Shows the return dialog of purchase over context, with a repository of its own; accountsFailed
// when the accounts could not be loaded, which the account chooser then says. Completes when the
// dialog has closed, with the recorded return, or none when it closed without one.
QCoro::Task<std::optional<PurchaseReturnResult>> showPurchaseReturnDialog(const QWidget *context,
                                                                          const StoreSession &session, Purchase purchase,
                                                                          QList<Account> accounts, bool accountsFailed);

// What the page says once a return is recorded: the debit note raised and how much of it came off
// the purchase's due (the rest is credit with the supplier), or the money refunded.
QString purchaseReturnMessage(const PurchaseReturnResult &result);
