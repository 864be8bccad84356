#pragma once

#include "core/accounts/account_models.h"
#include "core/billing/bill_models.h"
#include "core/returns/return_models.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <functional>

class QWidget;
class StoreSession;

// The sale returns section.
QWidget *makeSaleReturnsScreen(const StoreSession &session);

// What the caller of the return dialog adds to the bill and accounts.
struct RecordReturnOptions {
    // Hears of the recorded return before the dialog closes; may be empty.
    std::function<void(const ReturnResult &)> onSuccess;
    // The accounts could not be loaded: the chooser says so instead of looking empty.
    bool accountsFailed = false;
};

// Shows the dialog over context; completes when it has closed. The recorded return reaches the
// caller through options.onSuccess; a snack bar over context then says what was refunded.
QCoro::Task<> showRecordReturnDialog(const QWidget *context, const StoreSession &session, QList<Account> accounts,
                                     Bill bill, QString title, RecordReturnOptions options);
