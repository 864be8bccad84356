#pragma once

#include "core/billing/bill_models.h"
#include "core/billing/billing_repository.h"

#include <QWidget>

#include <qcorotask.h>

#include <optional>

class DocumentPageBody;
class InvoiceShareActions;
class QPushButton;
class QToolButton;
class StoreSession;
class TitledPage;

// The page of one completed bill: customer, moment and creator, lines with their tax rates,
// totals, paid and due, and the invoice. Members who may manage billing edit it in the billing
// page or delete it with a reason. It loads the bill when first shown and after every return
// from the billing page.
class BillDetailScreen : public QWidget {
    Q_OBJECT
public:
    BillDetailScreen(const StoreSession &session, QString billId, QWidget *parent = nullptr);

    const std::optional<Bill> &bill() const { return m_bill; }
    bool isLoading() const { return m_loading; }
    std::optional<QString> errorText() const { return m_error; }
    bool isDeleting() const { return m_deleting; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> load();
    QCoro::Task<> edit();
    void confirmDelete();
    void viewInvoice();
    void refresh();
    QWidget *buildBillView(const Bill &bill, bool canManage);

    const StoreSession &m_session;
    QString m_billId;
    BillingRepository m_repository;
    InvoiceShareActions *m_share = nullptr;
    bool m_loadStarted = false;
    bool m_loading = false;
    bool m_deleting = false;
    std::optional<QString> m_error;
    std::optional<Bill> m_bill;
    // Counts the bills that came in, so the view is rebuilt only for a new one.
    quint64 m_billRevision = 0;
    quint64 m_shownRevision = 0;

    TitledPage *m_page = nullptr;
    QToolButton *m_editAction = nullptr;
    QToolButton *m_deleteAction = nullptr;
    DocumentPageBody *m_body = nullptr;
    QPushButton *m_editDateTime = nullptr;
};
