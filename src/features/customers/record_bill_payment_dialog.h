#pragma once

#include "core/account/account_models.h"
#include "core/billing/billing_repository.h"
#include "core/customer/customer_models.h"
#include "features/customers/bill_settlement_dialog.h"

#include <QList>

class AppTextField;
class AuthController;

// "Record payment — <description>": the account (the first one to start with), the amount (the
// line's due to start with) and an optional note; records the payment on the line's bill.
class RecordBillPaymentDialog : public BillSettlementDialog {
    Q_OBJECT
public:
    RecordBillPaymentDialog(PartyLedgerEntry entry, QList<Account> accounts, BillingRepository repository,
                            AuthController &auth, QWidget *parent = nullptr);

    AppTextField *noteField() const { return m_note; }

protected:
    QCoro::Task<> save() override;

private:
    PartyLedgerEntry m_entry;
    QList<Account> m_accounts;
    BillingRepository m_repository;
    AuthController &m_auth;
    AppTextField *m_note;
};

// Opens the dialog over context; completes with true once the payment was recorded.
QCoro::Task<bool> showRecordBillPaymentDialog(const QWidget *context, PartyLedgerEntry entry, QList<Account> accounts,
                                              BillingRepository repository, AuthController &auth);
