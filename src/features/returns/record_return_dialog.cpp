#include "features/returns/record_return_dialog.h"

#include "core/auth/auth_controller.h"
#include "core/common/label_factory.h"
#include "core/common/number_format.h"
#include "core/common/user_error_text.h"
#include "core/organization/organization_scope.h"
#include "core/permissions/permission_map.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/submit_guard.h"
#include "platform/ui/navigator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

constexpr int returnContentWidth = 420;
constexpr int quantityWidth = 80;
const QString accountMethod = QStringLiteral("ACCOUNT");
const QString creditNoteMethod = QStringLiteral("CREDIT_NOTE");

} // namespace

RecordReturnDialog::RecordReturnDialog(QList<Account> accounts, AuthController &auth, Bill bill,
                                       ReturnRepository repository, QString title, RecordReturnOptions options,
                                       bool canManage, QWidget *parent)
    : QWidget(parent)
    , m_auth(&auth)
    , m_bill(std::move(bill))
    , m_accounts(std::move(accounts))
    , m_repository(std::move(repository))
    , m_options(std::move(options))
    , m_canManage(canManage)
{
    const AppTheme &theme = AppTheme::current();
    setObjectName(QStringLiteral("recordReturnDialog"));
    setFixedWidth(returnContentWidth + 48);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 16);
    outer->setSpacing(12);
    QLabel *heading = createLabel(title, theme, {.role = AppTheme::TitleLarge}, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    outer->addWidget(heading);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(createLabel(QStringLiteral("Enter the quantity to return for each item (leave blank for none)."),
                                  theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, content));
    for (const BillItem &item : std::as_const(m_bill.items)) {
        auto *row = new QHBoxLayout;
        row->addWidget(createLabel(item.productName + QStringLiteral(" (billed ") + formatShortestDecimal(item.quantity) +
                                       QStringLiteral(")"),
                                   theme, {.role = AppTheme::BodyMedium}, content),
                       1);
        auto *quantity = new QLineEdit(content);
        quantity->setObjectName(QStringLiteral("returnQuantity:") + item.id);
        quantity->setPlaceholderText(QStringLiteral("Qty"));
        quantity->setAccessibleName(QStringLiteral("Qty"));
        quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        quantity->setFixedWidth(quantityWidth);
        row->addWidget(quantity);
        m_quantities << quantity;
        column->addLayout(row);
    }
    m_reason = new AppTextField(theme, QStringLiteral("Reason"), content);
    m_reason->lineEdit()->setObjectName(QStringLiteral("returnReason"));
    column->addWidget(m_reason);

    column->addWidget(createLabel(QStringLiteral("Refund method"), theme,
                                  {.role = AppTheme::LabelMedium, .color = TextColor::Muted}, content));
    m_method = new QComboBox(content);
    m_method->setObjectName(QStringLiteral("refundMethod"));
    m_method->setAccessibleName(QStringLiteral("Refund method"));
    m_method->addItem(QStringLiteral("Refund to account"), accountMethod);
    m_method->addItem(QStringLiteral("Issue store credit"), creditNoteMethod);
    connect(m_method, &QComboBox::activated, this, &RecordReturnDialog::refresh);
    column->addWidget(m_method);

    m_accountBox = new QWidget(content);
    auto *accountColumn = new QVBoxLayout(m_accountBox);
    accountColumn->setContentsMargins(0, 0, 0, 0);
    accountColumn->addWidget(createLabel(QStringLiteral("Account"), theme,
                                         {.role = AppTheme::LabelMedium, .color = TextColor::Muted}, m_accountBox));
    m_account = new QComboBox(m_accountBox);
    m_account->setObjectName(QStringLiteral("refundAccount"));
    m_account->setAccessibleName(QStringLiteral("Account"));
    for (const Account &account : std::as_const(m_accounts))
        m_account->addItem(account.name, account.id);
    accountColumn->addWidget(m_account);
    m_accountsError = createLabel(QStringLiteral("Could not load the accounts."), theme,
                                  {.role = AppTheme::BodySmall, .color = TextColor::Error}, m_accountBox);
    m_accountsError->setObjectName(QStringLiteral("accountsError"));
    m_accountsError->setVisible(m_options.accountsFailed);
    accountColumn->addWidget(m_accountsError);
    column->addWidget(m_accountBox);

    m_returnsError = createLabel(QString(), theme, {.role = AppTheme::BodySmall, .color = TextColor::Error}, content);
    m_returnsError->setObjectName(QStringLiteral("earlierReturnsError"));
    m_returnsError->hide();
    column->addWidget(m_returnsError);
    m_message = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, content);
    m_message->setObjectName(QStringLiteral("returnMessage"));
    m_message->hide();
    column->addWidget(m_message);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    m_process = new BusyButton(QStringLiteral("Process return"), theme.colors().onPrimary, this);
    m_process->setObjectName(QStringLiteral("processReturnButton"));
    connect(m_process, &QPushButton::clicked, this, &RecordReturnDialog::submit);
    buttons->addWidget(cancel);
    buttons->addWidget(m_process);
    outer->addLayout(buttons);
    m_guard = new SubmitGuard(this, {m_process});
    refresh();
    (void)loadEarlierReturns();
}

double RecordReturnDialog::remainingOf(const BillItem &item) const
{
    return item.quantity - m_returnedBefore.value(item.id, 0);
}

QCoro::Task<> RecordReturnDialog::loadEarlierReturns()
{
    QPointer<RecordReturnDialog> guard(this);
    try {
        if (!m_auth)
            throw StateError(QStringLiteral("authorizedRequest called while not authenticated."));
        const ReturnRepository repository = m_repository;
        const auto listReturns = [repository](QString token) { return repository.listAll(token); };
        const QList<ReturnResult> returns = co_await m_auth->authorizedRequest(listReturns);
        if (!guard)
            co_return;
        for (const ReturnResult &earlier : returns) {
            if (earlier.billId != m_bill.id)
                continue;
            for (const ReturnItemResult &line : earlier.items)
                m_returnedBefore[line.billItemId] += line.quantity;
        }
    } catch (...) {
        const QString text = userErrorText(std::current_exception(), QStringLiteral("Failed to load sale returns."));
        if (!guard)
            co_return;
        // Without them each line is bounded by its billed quantity alone.
        m_returnedBefore.clear();
        m_returnsError->setText(text);
        m_returnsError->show();
    }
    m_loadingReturns = false;
    refresh();
}

void RecordReturnDialog::refresh()
{
    const bool byAccount = m_method->currentData().toString() == accountMethod;
    m_accountBox->setVisible(byAccount);
    m_process->setAllowed(m_canManage && !m_loadingReturns);
}

void RecordReturnDialog::showMessage(const QString &text)
{
    m_message->setText(text);
    m_message->show();
}

void RecordReturnDialog::submit()
{
    if (!m_canManage || m_loadingReturns)
        return;
    const SubmitGuard::Action action = [this] { return send(); };
    (void)m_guard->run(action);
}

QCoro::Task<> RecordReturnDialog::send()
{
    QPointer<RecordReturnDialog> guard(this);
    QList<ReturnItemInput> items;
    std::optional<QString> tooMany;
    for (int index = 0; index < m_bill.items.size() && index < m_quantities.size(); ++index) {
        const BillItem &line = m_bill.items.at(index);
        const std::optional<double> quantity = parseDecimal(m_quantities.at(index)->text().trimmed());
        if (!quantity || *quantity <= 0)
            continue;
        const double left = std::max(0.0, remainingOf(line));
        if (*quantity > left && !tooMany)
            tooMany = QStringLiteral("Cannot return more than %1 of %2.").arg(formatShortestDecimal(left), line.productName);
        items << ReturnItemInput{line.id, *quantity};
    }
    if (items.isEmpty()) {
        showMessage(QStringLiteral("Enter a quantity for at least one item."));
        co_return;
    }
    if (tooMany) {
        showMessage(*tooMany);
        co_return;
    }
    const QString reason = m_reason->text().trimmed();
    if (reason.isEmpty()) {
        showMessage(QStringLiteral("A reason is required."));
        co_return;
    }
    const QString method = m_method->currentData().toString();
    const QString accountId = m_account->currentData().toString();
    if (method == accountMethod && accountId.isEmpty()) {
        showMessage(QStringLiteral("Pick an account to refund to."));
        co_return;
    }
    const CreateReturnInput input{m_bill.id, reason, method,
                                  method == accountMethod ? std::optional<QString>(accountId) : std::nullopt, items};
    try {
        if (!m_auth)
            throw StateError(QStringLiteral("authorizedRequest called while not authenticated."));
        const ReturnRepository repository = m_repository;
        const auto createReturn = [repository, input](QString token) { return repository.create(token, input); };
        ReturnResult result = co_await m_auth->authorizedRequest(createReturn);
        if (!guard)
            co_return;
        if (m_options.onSuccess)
            m_options.onSuccess(result);
        if (guard)
            Navigator::popRoute(this);
    } catch (...) {
        if (guard)
            showMessage(userErrorText(std::current_exception(), QStringLiteral("Failed to process the return.")));
    }
}

QCoro::Task<> showRecordReturnDialog(const QWidget *context, QList<Account> accounts, AuthController &auth, Bill bill,
                                     ReturnRepository repository, QString title, RecordReturnOptions options)
{
    QPointer<QWidget> caller(const_cast<QWidget *>(context));
    const bool canManage = OrganizationScope::permissions(context).canManage(PermissionModule::Billing);
    // The dialog is gone by the time the route completes: keep what it recorded here.
    auto recorded = std::make_shared<std::optional<ReturnResult>>();
    const std::function<void(const ReturnResult &)> callerSuccess = options.onSuccess;
    options.onSuccess = [recorded, callerSuccess](const ReturnResult &result) {
        *recorded = result;
        if (callerSuccess)
            callerSuccess(result);
    };
    auto *dialog = new RecordReturnDialog(std::move(accounts), auth, std::move(bill), std::move(repository),
                                          std::move(title), std::move(options), canManage);
    const DialogOptions dialogOptions;
    co_await showAppDialog(context, dialog, dialogOptions);
    if (!caller || !*recorded)
        co_return;
    const ReturnResult &result = **recorded;
    const QString amount = formatMoney(result.totalRefundAmount);
    const QString text = result.creditNote ? QStringLiteral("Refunded ") + amount + QStringLiteral(" as store credit ") +
                                                 result.creditNote->creditNoteNumber + QStringLiteral(".")
                                           : QStringLiteral("Refunded ") + amount + QStringLiteral(" to the account.");
    ::showSnackBar(caller, text);
}
