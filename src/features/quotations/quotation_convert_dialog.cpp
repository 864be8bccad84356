#include "features/quotations/quotation_convert_dialog.h"

#include "core/api/api_exception.h"
#include "ui/widgets/label_factory.h"
#include "core/common/input_limits.h"
#include "core/common/number_format.h"
#include "core/quotations/quotations_list_controller.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/submit_guard.h"
#include "platform/ui/navigator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QuotationConvertDialog::QuotationConvertDialog(Bill document, QList<Account> accounts, bool accountsFailed,
                                               QuotationsListController &controller, QWidget *parent)
    : QWidget(parent)
    , m_document(std::move(document))
    , m_controller(&controller)
{
    const AppTheme &theme = AppTheme::current();
    setObjectName(QStringLiteral("quotationConvertDialog"));
    setFixedWidth(width);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(createLabel(QStringLiteral("Convert %1 to a bill?").arg(m_document.invoiceNumber), theme,
                                  {.role = AppTheme::TitleLarge}, this));
    column->addWidget(createLabel(QStringLiteral("This claims a real invoice number and removes stock. Pricing and "
                                                 "tax are recalculated fresh."),
                                  theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, this));
    QLabel *total = createLabel(QStringLiteral("Estimated total: ") + formatMoney(m_document.grandTotal), theme,
                                {.role = AppTheme::TitleSmall}, this);
    total->setObjectName(QStringLiteral("convertEstimatedTotal"));
    column->addWidget(total);

    const QString accountLabel = QStringLiteral("Payment account (optional)");
    column->addWidget(
        createLabel(accountLabel, theme, {.role = AppTheme::LabelMedium, .color = TextColor::Muted}, this));
    m_account = new QComboBox(this);
    m_account->setObjectName(QStringLiteral("convertAccountField"));
    m_account->setAccessibleName(accountLabel);
    m_account->addItem(QStringLiteral("None (fully due)"), QString());
    for (const Account &account : accounts)
        m_account->addItem(account.name, account.id);
    connect(m_account, &QComboBox::currentIndexChanged, this, &QuotationConvertDialog::refresh);
    column->addWidget(m_account);
    if (accountsFailed) {
        // A failed load is not "no accounts".
        QLabel *failed = createLabel(QStringLiteral("Could not load the accounts."), theme,
                                     {.role = AppTheme::BodySmall, .color = TextColor::Error}, this);
        failed->setObjectName(QStringLiteral("convertAccountsError"));
        column->addWidget(failed);
    }

    m_amount = new AppTextField(theme, QStringLiteral("Amount paid now"), this);
    m_amount->lineEdit()->setObjectName(QStringLiteral("convertAmountField"));
    m_amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_amount->lineEdit(), &QLineEdit::returnPressed, this, &QuotationConvertDialog::submit);
    column->addWidget(m_amount);
    m_amountError = createLabel(QString(), theme,
                                {.role = AppTheme::BodySmall, .color = TextColor::Error}, this);
    m_amountError->setObjectName(QStringLiteral("convertAmountError"));
    m_amountError->hide();
    column->addWidget(m_amountError);

    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, this);
    m_error->setObjectName(QStringLiteral("convertError"));
    m_error->hide();
    column->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    m_convert = new BusyButton(QStringLiteral("Convert"), theme.colors().onPrimary, this);
    m_convert->setObjectName(QStringLiteral("convertButton"));
    connect(m_convert, &QPushButton::clicked, this, &QuotationConvertDialog::submit);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_convert);
    column->addLayout(buttons);
    m_guard = new SubmitGuard(this, {m_convert});
    refresh();
}

void QuotationConvertDialog::refresh()
{
    // The amount stays typed while no account is chosen; it is only not used.
    m_amount->setEnabled(!m_account->currentData().toString().isEmpty());
}

void QuotationConvertDialog::submit()
{
    if (m_guard->isRunning())
        return;
    const QString accountId = m_account->currentData().toString();
    const QString amountText = m_amount->text().trimmed();
    const std::optional<double> amount = parseDecimal(amountText);
    // With an account chosen, an amount that does not read would silently convert unpaid.
    std::optional<QString> amountProblem;
    if (!accountId.isEmpty() && !amountText.isEmpty()) {
        if (!amount)
            amountProblem = QStringLiteral("Enter a valid amount.");
        else if (*amount > 0)
            amountProblem = InputLimits::numberProblem(*amount, InputLimits::NumberKind::amount);
    }
    m_amountError->setText(amountProblem.value_or(QString()));
    m_amountError->setVisible(amountProblem.has_value());
    if (amountProblem)
        return;
    ConvertQuotationInput input;
    if (!accountId.isEmpty() && amount && *amount > 0)
        input.payments = QList<PaymentInput>{PaymentInput{accountId, *amount}};
    const SubmitGuard::Action action = [this, input] { return convert(input); };
    (void)m_guard->run(action);
}

QCoro::Task<> QuotationConvertDialog::convert(ConvertQuotationInput input)
{
    if (!m_controller)
        co_return;
    QPointer<QuotationConvertDialog> guard(this);
    m_error->hide();
    m_cancel->setEnabled(false);
    Q_EMIT runningChanged(true);
    const std::optional<Bill> bill = co_await m_controller->convert(m_document.id, input);
    if (!guard)
        co_return;
    m_cancel->setEnabled(true);
    Q_EMIT runningChanged(false);
    if (bill) {
        Navigator::popRoute(this, QVariant(true));
        co_return;
    }
    m_error->setText(m_controller ? m_controller->error().value_or(ApiException::genericMessage())
                                  : ApiException::genericMessage());
    m_error->show();
}

#include "moc_quotation_convert_dialog.cpp"
