#pragma once

#include "core/billing/bill_models.h"
#include "features/billing/invoice_share_actions.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

class QHBoxLayout;

// Shown once "Complete Bill" has created a bill: its number, date and time in India, grand
// total, paid amount and, when something is due, the due amount. "Download PDF", "Print" and
// "Send via WhatsApp" run the bill form's share actions and leave the dialog open, so that their
// snack bars show on the billing page below and several can follow one another. "View invoice"
// closes it with the wish to see the invoice; "Close" and a tap outside close it without.
class BillCompletedDialog : public QWidget {
    Q_OBJECT
public:
    BillCompletedDialog(const Bill &bill, QPointer<InvoiceShareActions> share, QWidget *parent = nullptr);

    // The row of actions, "Close" first and "View invoice" last.
    QHBoxLayout *actions() const { return m_actions; }

    static inline const QString viewInvoiceAnswer = QStringLiteral("viewInvoice");

private:
    QHBoxLayout *m_actions = nullptr;
    // The host form's; gone with the form.
    QPointer<InvoiceShareActions> m_share;
};

// Shows the dialog over context's page; true when it was closed through "View invoice". The one
// awaiting it places the focus once it has closed.
QCoro::Task<bool> showBillCompletedDialog(const QWidget *context, Bill bill, QPointer<InvoiceShareActions> share);
