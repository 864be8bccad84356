#pragma once

#include "core/accounts/account_models.h"
#include "core/billing/bill_models.h"
#include "core/returns/return_repository.h"
#include "features/returns/return_dialog.h"

#include <QList>

#include <qcorotask.h>

#include <functional>

class AuthController;
class StoreSession;

// What the caller of the return dialog adds to the bill and accounts.
struct RecordReturnOptions {
    // Hears of the recorded return before the dialog closes; may be empty.
    std::function<void(const ReturnResult &)> onSuccess;
    // The accounts could not be loaded: the chooser says so instead of looking empty.
    bool accountsFailed = false;
};

// Records a sale return against one bill, refunded to an account or as store credit; only
// members who may manage billing can send it.
class RecordReturnDialog : public ReturnDialog {
    Q_OBJECT
public:
    RecordReturnDialog(QList<Account> accounts, AuthController &auth, Bill bill, ReturnRepository repository,
                       QString title, RecordReturnOptions options, bool canManage, QWidget *parent = nullptr);

private:
    QCoro::Task<QHash<QString, double>> loadReturnedBefore() override;
    QCoro::Task<> record(ReturnChoice choice) override;

    QString m_billId;
    ReturnRepository m_repository;
    RecordReturnOptions m_options;
};

// Shows the dialog over context; completes when it has closed. The recorded return reaches the
// caller through options.onSuccess; a snack bar over context then says what was refunded.
QCoro::Task<> showRecordReturnDialog(const QWidget *context, const StoreSession &session, QList<Account> accounts,
                                     Bill bill, QString title, RecordReturnOptions options);
