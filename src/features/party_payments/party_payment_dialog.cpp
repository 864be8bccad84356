#include "features/party_payments/party_payment_dialog.h"

#include "core/api/api_exception.h"
#include "ui/widgets/label_factory.h"
#include "core/common/input_limits.h"
#include "core/common/number_format.h"
#include "core/party_payments/party_payment_list_controller.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/submit_guard.h"
#include "features/shared/customer_picker_field.h"
#include "features/shared/payment_account_choices.h"
#include "features/shared/supplier_picker_field.h"
#include "platform/ui/navigator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int contentWidth = 420;

} // namespace

PartyPaymentDialog::PartyPaymentDialog(const StoreSession &session, Direction direction, Wording wording,
                                       PartyPaymentListController &controller, PaymentAccountChoices &accounts,
                                       QWidget *parent)
    : QWidget(parent)
    , m_direction(direction)
    , m_controller(&controller)
    , m_accounts(&accounts)
{
    const AppTheme &theme = AppTheme::current();
    setObjectName(QStringLiteral("partyPaymentDialog"));
    setFixedWidth(contentWidth + 48);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(createLabel(wording.title, theme, {.role = AppTheme::TitleLarge}, this));

    const auto onChanged = [this](const std::optional<Party> &party) { onPartyChanged(party); };
    if (direction == Direction::In) {
        m_picker = new CustomerPickerField(session, QStringLiteral("Customer (optional)"), onChanged, this);
    } else {
        const auto onQueryChanged = [this](const QString &text) { m_typedName = text; };
        m_picker = new SupplierPickerField(session, QStringLiteral("Supplier / party name"), onChanged,
                                           onQueryChanged, this);
    }
    column->addWidget(m_picker);

    column->addWidget(createLabel(wording.accountLabel, theme,
                                  {.role = AppTheme::LabelMedium, .color = TextColor::Muted}, this));
    m_account = new QComboBox(this);
    m_account->setObjectName(QStringLiteral("paymentAccountField"));
    m_account->setAccessibleName(wording.accountLabel);
    connect(m_account, &QComboBox::activated, this, [this](int index) {
        m_accountId = m_account->itemData(index).toString();
    });
    column->addWidget(m_account);
    m_accountsError = createLabel(QString(), theme, {.role = AppTheme::BodySmall, .color = TextColor::Error}, this);
    m_accountsError->setObjectName(QStringLiteral("paymentAccountsError"));
    column->addWidget(m_accountsError);

    m_amount = new AppTextField(theme, QStringLiteral("Amount"), this);
    m_amount->setObjectName(QStringLiteral("paymentAmountField"));
    m_amount->lineEdit()->setObjectName(QStringLiteral("paymentAmountField"));
    m_amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_amount);
    m_note = new AppTextField(theme, QStringLiteral("Note (optional)"), this);
    m_note->setObjectName(QStringLiteral("paymentNoteField"));
    m_note->lineEdit()->setObjectName(QStringLiteral("paymentNoteField"));
    column->addWidget(m_note);
    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, this);
    m_error->setObjectName(QStringLiteral("paymentDialogError"));
    m_error->hide();
    column->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    m_save = new BusyButton(QStringLiteral("Save"), theme.colors().onPrimary, this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    connect(m_save, &QPushButton::clicked, this, &PartyPaymentDialog::submit);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    m_guard = new SubmitGuard(this, {m_save});

    // The first account is chosen when the dialog opens with accounts at hand; accounts that
    // arrive later are offered, but the choice stays with the user.
    if (!accounts.accounts().isEmpty())
        m_accountId = accounts.accounts().first().id;
    connect(&accounts, &PaymentAccountChoices::changed, this, &PartyPaymentDialog::refreshAccounts);
    refreshAccounts();
}

void PartyPaymentDialog::onPartyChanged(const std::optional<Party> &party)
{
    m_party = party;
    // Without a pick the party is named by what is typed from now on, not by the cleared pick.
    if (!party)
        m_typedName.clear();
    m_picker->setSelected(party);
}

void PartyPaymentDialog::refreshAccounts()
{
    if (!m_accounts)
        return;
    const QSignalBlocker blocker(m_account);
    m_account->clear();
    for (const Account &account : m_accounts->accounts())
        m_account->addItem(account.name, account.id);
    m_account->setCurrentIndex(m_accountId ? m_account->findData(*m_accountId) : -1);
    // A failed load is not "no accounts": say so under the empty chooser.
    const std::optional<QString> error = m_accounts->accounts().isEmpty() ? m_accounts->error() : std::nullopt;
    m_accountsError->setText(error ? QStringLiteral("Could not load the accounts: ") + *error : QString());
    m_accountsError->setVisible(error.has_value());
}

void PartyPaymentDialog::showError(const QString &text)
{
    m_error->setText(text);
    m_error->show();
}

void PartyPaymentDialog::submit()
{
    const SubmitGuard::Action action = [this] { return save(); };
    (void)m_guard->run(action);
}

QCoro::Task<> PartyPaymentDialog::save()
{
    m_error->hide();
    const std::optional<double> amount = parseDecimal(m_amount->text());
    if (!amount || *amount <= 0) {
        showError(QStringLiteral("Enter a valid amount."));
        co_return;
    }
    const std::optional<QString> amountProblem = InputLimits::numberProblem(*amount, InputLimits::NumberKind::amount);
    m_amount->setErrorText(amountProblem.value_or(QString()));
    if (amountProblem)
        co_return;
    m_note->setErrorText(QString());
    if (!m_accountId || m_account->findData(*m_accountId) < 0) {
        showError(QStringLiteral("Pick an account."));
        co_return;
    }
    const QString note = m_note->text().trimmed();
    if (const std::optional<QString> problem = InputLimits::textProblem(note, InputLimits::TextKind::note)) {
        m_note->setErrorText(*problem);
        co_return;
    }
    CreatePartyPaymentInput input;
    if (m_direction == Direction::In) {
        if (!m_party && note.isEmpty()) {
            showError(QStringLiteral("Select a customer or add a note identifying the payer."));
            co_return;
        }
        if (m_party)
            input.customerId = m_party->id;
        else
            input.partyName = QStringLiteral("Walk-in");
    } else {
        const QString typed = m_typedName.trimmed();
        if (!m_party && typed.isEmpty()) {
            showError(QStringLiteral("Select a supplier or enter a party name."));
            co_return;
        }
        const auto nameProblem =
            InputLimits::textFieldProblem(QStringLiteral("Party name"), typed, InputLimits::TextKind::name);
        if (!m_party && nameProblem) {
            showError(*nameProblem);
            co_return;
        }
        if (m_party) {
            input.supplierId = m_party->id;
            input.partyName = m_party->name;
        } else {
            input.partyName = typed;
        }
    }
    input.accountId = *m_accountId;
    input.amount = *amount;
    if (!note.isEmpty())
        input.note = note;
    if (!m_controller)
        co_return;

    QPointer<PartyPaymentDialog> guard(this);
    m_cancel->setEnabled(false);
    const bool saved = co_await m_controller->create(input);
    if (!guard)
        co_return;
    m_cancel->setEnabled(true);
    if (saved) {
        Navigator::popRoute(this);
        co_return;
    }
    showError(m_controller ? m_controller->error().value_or(ApiException::genericMessage())
                           : ApiException::genericMessage());
}

#include "moc_party_payment_dialog.cpp"
