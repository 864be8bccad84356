#pragma once

#include "core/billing/bill_models.h"

#include <QWidget>

#include <qcorotask.h>

class QHBoxLayout;

// Shown once "Complete Bill" has created a bill: its number, date and time in India, grand
// total, paid amount and, when something is due, the due amount. "View invoice" closes it with
// the wish to see the invoice; "Close" and a tap outside close it without.
class BillCompletedDialog : public QWidget {
    Q_OBJECT
public:
    explicit BillCompletedDialog(const Bill &bill, QWidget *parent = nullptr);

    // The row of actions, "Close" first and "View invoice" last.
    QHBoxLayout *actions() const { return m_actions; }

    static inline const QString viewInvoiceAnswer = QStringLiteral("viewInvoice");

private:
    QHBoxLayout *m_actions = nullptr;
};

// Shows the dialog over context's page; true when it was closed through "View invoice".
QCoro::Task<bool> showBillCompletedDialog(const QWidget *context, Bill bill);
