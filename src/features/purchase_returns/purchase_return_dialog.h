#pragma once

#include "core/accounts/account_models.h"
#include "core/api/idempotency_key.h"
#include "core/purchases/purchase_models.h"
#include "core/purchase_returns/purchase_return_repository.h"
#include "features/shared/return_dialog.h"

#include <QDate>
#include <QList>

#include <qcorotask.h>

#include <functional>
#include <optional>

class AuthController;
class StoreSession;

// Records a purchase return against one purchase, refunded into an account or as a debit note
// raised on the supplier; only members who may manage purchases can send it.
class PurchaseReturnDialog : public ReturnDialog {
    Q_OBJECT
public:
    using Recorded = std::function<void(const PurchaseReturnResult &)>;

    // onRecorded hears of the recorded return before the dialog closes; today (IST) tells whether
    // the purchase is dated later.
    PurchaseReturnDialog(Purchase purchase, QList<Account> accounts, bool accountsFailed, AuthController &auth,
                         PurchaseReturnRepository repository, bool canManage, QDate today, Recorded onRecorded,
                         QWidget *parent = nullptr);

private:
    QCoro::Task<QHash<QString, double>> loadReturnedBefore() override;
    QCoro::Task<> record(ReturnChoice choice) override;

    QString m_purchaseId;
    PurchaseReturnRepository m_repository;
    IdempotencyKey m_recordKey; // every try of this dialog is one return
    Recorded m_onRecorded;
};
