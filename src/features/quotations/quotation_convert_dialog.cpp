#include "features/quotations/quotation_convert_dialog.h"

#include "core/api/api_exception.h"
#include "core/billing/bill_preview_check.h"
#include "core/billing/billing_repository.h"
#include "core/session/store_session.h"
#include "ui/widgets/label_factory.h"
#include "core/common/input_limits.h"
#include "core/common/number_format.h"
#include "core/quotations/quotations_list_controller.h"
#include "features/shared/conversion_total_view.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QuotationConvertDialog::QuotationConvertDialog(const StoreSession &session, Bill document, QList<Account> accounts,
                                               bool accountsFailed, QuotationsListController &controller,
                                               QWidget *parent)
    : FormDialog({.title = QStringLiteral("Convert %1 to a bill?").arg(document.invoiceNumber),
                  .name = QStringLiteral("quotationConvertDialog"),
                  .errorName = QStringLiteral("convertError"),
                  .primaryText = QStringLiteral("Convert"),
                  .primaryName = QStringLiteral("convertButton"),
                  .fieldsWidth = width - 48},
                 parent)
    , m_document(std::move(document))
    , m_controller(&controller)
    , m_check(new BillPreviewCheck(session.repository<BillingRepository>(), session.auth(),
                                   ApiException::genericMessage(), this))
{
    const AppTheme &theme = AppTheme::current();
    QWidget *form = fieldArea();
    QVBoxLayout *column = fields();
    column->setSpacing(12);
    column->addWidget(createLabel(QStringLiteral("This claims a real invoice number and removes stock. Pricing and "
                                                 "tax are recalculated fresh."),
                                  theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, form));

    const QString accountLabel = QStringLiteral("Payment account (optional)");
    column->addWidget(
        createLabel(accountLabel, theme, {.role = AppTheme::LabelMedium, .color = TextColor::Muted}, form));
    m_account = new QComboBox(form);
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
                                     {.role = AppTheme::BodySmall, .color = TextColor::Error}, form);
        failed->setObjectName(QStringLiteral("convertAccountsError"));
        column->addWidget(failed);
    }

    m_amount = new AppTextField(theme, QStringLiteral("Amount paid now"), form);
    m_amount->lineEdit()->setObjectName(QStringLiteral("convertAmountField"));
    m_amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_amount);
    m_amountError = createLabel(QString(), theme, {.role = AppTheme::BodySmall, .color = TextColor::Error}, form);
    m_amountError->setObjectName(QStringLiteral("convertAmountError"));
    m_amountError->hide();
    column->addWidget(m_amountError);
    connect(m_amount->lineEdit(), &QLineEdit::textChanged, this, &QuotationConvertDialog::refresh);

    m_total = new ConversionTotalView(QStringLiteral("Total"), form);
    m_total->setTotal(m_document.grandTotal);
    m_total->describe(m_amount);
    column->addWidget(m_total);
    refresh();

    connect(m_check, &BillPreviewCheck::changed, this, &QuotationConvertDialog::refreshRefusal);
    (void)m_check->check(CreateBillInput::conversionOf(m_document));
}

void QuotationConvertDialog::refresh()
{
    // The amount stays typed while no account is chosen; it is only not used.
    const bool accountChosen = !m_account->currentData().toString().isEmpty();
    m_amount->setEnabled(accountChosen);
    m_total->setPayment(accountChosen, m_amount->text());
    // A refusal of the payment as it was typed no longer holds.
    if (m_conversionRefused) {
        m_conversionRefused = false;
        showError(QString());
        refreshRefusal();
    }
}

void QuotationConvertDialog::refreshRefusal()
{
    const std::optional<QString> &refusal = m_check->refusal();
    if (refusal)
        showError(*refusal);
    primaryButton()->setAllowed(!refusal && !m_conversionRefused);
}

QCoro::Task<bool> QuotationConvertDialog::save()
{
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
    if (amountProblem || !m_controller)
        co_return false;
    // Return in a field sends the form even while Convert is not offered.
    if (const std::optional<QString> &refusal = m_check->refusal()) {
        showError(*refusal);
        co_return false;
    }
    ConvertQuotationInput input;
    if (const std::optional<double> paid = m_total->paymentAmount())
        input.payments = QList<PaymentInput>{PaymentInput{accountId, *paid}};

    QPointer<QuotationConvertDialog> guard(this);
    showError(QString());
    Q_EMIT runningChanged(true);
    const std::optional<Bill> bill = co_await m_controller->convert(m_document.id, input);
    if (!guard)
        co_return false;
    Q_EMIT runningChanged(false);
    if (!bill) {
        showError(m_controller ? m_controller->error().value_or(ApiException::genericMessage())
                               : ApiException::genericMessage());
        // Sending it again as it stands would be refused again; a failure to reach the
        // back-end keeps Convert for another try.
        m_conversionRefused = m_controller && m_controller->isRefused();
        refreshRefusal();
        co_return false;
    }
    setResult(QVariant::fromValue(*bill));
    co_return true;
}

#include "moc_quotation_convert_dialog.cpp"
