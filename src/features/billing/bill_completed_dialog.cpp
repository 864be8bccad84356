#include "features/billing/bill_completed_dialog.h"

#include "ui/widgets/label_factory.h"
#include "ui/widgets/literal_text.h"
#include "core/common/number_format.h"
#include "ui/theme/app_theme.h"
#include "features/billing/bill_text.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

BillCompletedDialog::BillCompletedDialog(const Bill &bill, QPointer<InvoiceShareActions> share, QWidget *parent)
    : QWidget(parent)
    , m_share(std::move(share))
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
    const QString billId = bill.id;
    const auto shareButton = [this](const QString &text, const QString &name) {
        auto *button = new QPushButton(literalText(text), this);
        button->setObjectName(name);
        button->setProperty("variant", QStringLiteral("text"));
        return button;
    };
    QPushButton *download = shareButton(QStringLiteral("Download PDF"), QStringLiteral("completedDownloadButton"));
    connect(download, &QPushButton::clicked, this, [this, billId] {
        if (m_share)
            (void)m_share->downloadInvoice(billId);
    });
    QPushButton *print = shareButton(QStringLiteral("Print"), QStringLiteral("completedPrintButton"));
    connect(print, &QPushButton::clicked, this, [this, billId] {
        if (m_share)
            (void)m_share->printInvoice(billId);
    });
    QPushButton *whatsApp = shareButton(QStringLiteral("Send via WhatsApp"), QStringLiteral("completedWhatsAppButton"));
    connect(whatsApp, &QPushButton::clicked, this, [this, billId] {
        if (m_share)
            (void)m_share->sendInvoiceViaWhatsApp(billId);
    });
    auto *view = new QPushButton(QStringLiteral("View invoice"), this);
    view->setObjectName(QStringLiteral("completedViewInvoiceButton"));
    view->setDefault(true);
    connect(view, &QPushButton::clicked, this, [this] { Navigator::popRoute(this, QVariant(viewInvoiceAnswer)); });
    m_actions->addWidget(close);
    m_actions->addWidget(download);
    m_actions->addWidget(print);
    m_actions->addWidget(whatsApp);
    m_actions->addWidget(view);
    column->addLayout(m_actions);
}

QCoro::Task<bool> showBillCompletedDialog(const QWidget *context, Bill bill, QPointer<InvoiceShareActions> share)
{
    auto *dialog = new BillCompletedDialog(bill, share);
    // What follows moves the page on (the next bill, or the invoice): the focus goes there, not
    // back to "Complete Bill" on the way.
    const DialogOptions options{.returnsFocus = false};
    const Navigator::Result answer = co_await showAppDialog(context, dialog, options);
    co_return answer && answer->toString() == BillCompletedDialog::viewInvoiceAnswer;
}

#include "moc_bill_completed_dialog.cpp"
