#pragma once

#include "core/accounts/account_models.h"
#include "core/api/idempotency_key.h"
#include "core/billing/bill_models.h"
#include "core/returns/return_repository.h"
#include "features/returns/returns_pages.h"
#include "features/shared/return_dialog.h"

#include <QList>

#include <qcorotask.h>

#include <functional>

class AuthController;
class StoreSession;

// Records a sale return against one bill, refunded to an account or as store credit; only
// members who may manage billing can send it.
class RecordReturnDialog : public ReturnDialog {
    Q_OBJECT
public:
    // today: the IST day the return is recorded, which decides whether it still lowers GST.
    RecordReturnDialog(QList<Account> accounts, AuthController &auth, Bill bill, ReturnRepository repository,
                       QString title, RecordReturnOptions options, bool canManage, QDate today,
                       QWidget *parent = nullptr);

private:
    QCoro::Task<QHash<QString, double>> loadReturnedBefore() override;
    QCoro::Task<> record(ReturnChoice choice) override;

    QString m_billId;
    ReturnRepository m_repository;
    IdempotencyKey m_recordKey; // every try of this dialog is one return
    RecordReturnOptions m_options;
};
