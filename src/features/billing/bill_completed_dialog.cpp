#include "features/billing/bill_completed_dialog.h"

#include "core/common/label_factory.h"
#include "core/common/number_format.h"
#include "core/theme/app_theme.h"
#include "features/billing/bill_text.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BillCompletedDialog::BillCompletedDialog(const Bill &bill, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("billCompletedDialog"));
    const AppTheme &theme = AppTheme::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(4);
    column->addWidget(createLabel(QStringLiteral("Bill completed"), theme, {.role = AppTheme::TitleLarge}, this));
    column->addSpacing(12);
    const auto line = [&](const QString &text, const QString &name) {
        QLabel *label = createLabel(text, theme, {.role = AppTheme::BodyMedium}, this);
        label->setObjectName(name);
        column->addWidget(label);
    };
    line(QStringLiteral("Invoice ") + bill.invoiceNumber, QStringLiteral("completedInvoiceNumber"));
    line(billDateTimeText(bill.billDate), QStringLiteral("completedDate"));
    column->addSpacing(8);
    line(QStringLiteral("Grand total: ") + formatMoney(bill.grandTotal), QStringLiteral("completedGrandTotal"));
    line(QStringLiteral("Paid: ") + formatMoney(bill.paidAmount), QStringLiteral("completedPaid"));
    if (bill.dueAmount > 0)
        line(QStringLiteral("Due: ") + formatMoney(bill.dueAmount), QStringLiteral("completedDue"));
    column->addSpacing(16);

    m_actions = new QHBoxLayout;
    m_actions->setSpacing(8);
    m_actions->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("completedCloseButton"));
    close->setProperty("variant", QStringLiteral("text"));
    connect(close, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    auto *view = new QPushButton(QStringLiteral("View invoice"), this);
    view->setObjectName(QStringLiteral("completedViewInvoiceButton"));
    connect(view, &QPushButton::clicked, this, [this] { Navigator::popRoute(this, QVariant(viewInvoiceAnswer)); });
    m_actions->addWidget(close);
    m_actions->addWidget(view);
    column->addLayout(m_actions);
}

QCoro::Task<bool> showBillCompletedDialog(const QWidget *context, Bill bill)
{
    auto *dialog = new BillCompletedDialog(bill);
    const DialogOptions options;
    const Navigator::Result answer = co_await showAppDialog(context, dialog, options);
    co_return answer && answer->toString() == BillCompletedDialog::viewInvoiceAnswer;
}

#include "moc_bill_completed_dialog.cpp"
