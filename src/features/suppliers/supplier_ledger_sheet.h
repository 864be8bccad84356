#pragma once

#include "core/party_payments/party_payment_repository.h"
#include "core/suppliers/supplier_models.h"
#include "core/suppliers/supplier_repository.h"
#include "features/shared/ledger_sheet_frame.h"
#include "features/suppliers/supplier_ledger_list_model.h"

#include <QList>

#include <qcorotask.h>

#include <optional>

class AppTheme;
class QPushButton;

// One supplier's statement: what was bought, paid and is still owed, every line newest first
// with the back-end's running balance, and the way into each purchase. It loads the ledger, then
// every money account, one after the other. "Record payment" pays the supplier from an account
// and is offered to members who manage purchases; opening a purchase and saving the statement as
// a PDF to everyone who opens the sheet. The sheet loads again after a payment and after a
// purchase's page closes, since the purchase may have changed there.
class SupplierLedgerSheet : public LedgerSheetFrame {
    Q_OBJECT
public:
    SupplierLedgerSheet(const StoreSession &session, const AppTheme &theme, Supplier supplier,
                        QWidget *parent = nullptr);

    const std::optional<SupplierLedger> &ledger() const { return m_ledger; }
    SupplierLedgerListModel *ledgerModel() const { return m_model; }

    // Opens the payment dialog; completes once it closed and, after a payment, the sheet loaded
    // again.
    QCoro::Task<> recordPayment();
    // Opens the purchase of row on a page of its own; completes once the page closed and the
    // sheet loaded again.
    QCoro::Task<> viewPurchase(int row);

protected:

    QCoro::Task<Keep> fetchLedger(AuthController *auth) override;
    // Payments to the supplier: members who manage purchases.
    bool recordsPayments() const override;
    bool hasLedger() const override { return m_ledger.has_value(); }
    void showLedger() override;
    QByteArray buildPdf() const override;
    QString pdfFileName() const override;
    QList<PaintedRowActions::Action> rowActions(const QModelIndex &index) const override;
    void runRowAction(const QModelIndex &index, int position) override;

private:
    Supplier m_supplier;
    SupplierLedgerListModel *m_model;
    QPushButton *m_recordPayment;
    SupplierRepository m_suppliers;
    PartyPaymentRepository m_payments;
    std::optional<SupplierLedger> m_ledger;
};
