#include "features/customers/record_bill_payment_dialog.h"

#include "core/auth/auth_controller.h"
#include "core/common/number_format.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"
#include "platform/ui/navigator.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QCoro::Task<> recordPayment(AuthController *auth, BillingRepository repository, QString billId,
                            RecordBillPaymentInput input)
{
    const auto request = [repository, billId, input](QString token) {
        return repository.recordPayment(token, billId, input);
    };
    co_await auth->authorizedRequest(request);
}

} // namespace

RecordBillPaymentDialog::RecordBillPaymentDialog(PartyLedgerEntry entry, QList<Account> accounts,
                                                 BillingRepository repository, AuthController &auth, QWidget *parent)
    : BillSettlementDialog({.name = QStringLiteral("recordBillPaymentDialog"),
                            .title = QStringLiteral("Record payment — ") + entry.description,
                            .choiceLabel = QStringLiteral("Account"),
                            .amountLabel = QStringLiteral("Amount"),
                            .actionText = QStringLiteral("Record payment")},
                           entry.remainingDue.value_or(0), parent)
    , m_entry(std::move(entry))
    , m_accounts(std::move(accounts))
    , m_repository(std::move(repository))
    , m_auth(auth)
{
    for (const Account &account : std::as_const(m_accounts))
        choice()->addItem(account.name, account.id);
    choice()->setCurrentIndex(m_accounts.isEmpty() ? -1 : 0);
    if (m_entry.remainingDue)
        amountField()->lineEdit()->setText(formatDecimal(*m_entry.remainingDue, 2));
    m_note = new AppTextField(AppTheme::current(), QStringLiteral("Note (optional)"), this);
    m_note->lineEdit()->setObjectName(QStringLiteral("paymentNote"));
    fieldColumn()->addWidget(m_note);
}

QCoro::Task<> RecordBillPaymentDialog::save()
{
    const std::optional<double> amount = parseDecimal(amountField()->text());
    const int chosen = choice()->currentIndex();
    if (chosen < 0 || !amount || *amount <= 0 || !m_entry.billId) {
        showMessage(QStringLiteral("Pick an account and enter a valid amount."));
        co_return;
    }
    const RecordBillPaymentInput input{.accountId = m_accounts.at(chosen).id,
                                       .amount = *amount,
                                       .note = m_note->text().trimmed()};
    QCoro::Task<> request = recordPayment(&m_auth, m_repository, *m_entry.billId, input);
    co_await send(std::move(request), QStringLiteral("Failed to record payment."));
}

QCoro::Task<bool> showRecordBillPaymentDialog(const QWidget *context, PartyLedgerEntry entry, QList<Account> accounts,
                                              BillingRepository repository, AuthController &auth)
{
    auto *dialog = new RecordBillPaymentDialog(std::move(entry), std::move(accounts), std::move(repository), auth);
    const DialogOptions options;
    const Navigator::Result result = co_await showAppDialog(context, dialog, options);
    co_return result.has_value();
}

#include "moc_record_bill_payment_dialog.cpp"
