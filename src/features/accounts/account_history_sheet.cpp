#include "features/accounts/account_history_sheet.h"

#include "core/accounts/account_repository.h"
#include "core/auth/auth_controller.h"
#include "ui/widgets/label_factory.h"
#include "core/common/user_error_text.h"
#include "core/session/store_session.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_theme.h"
#include "features/accounts/account_screen_support.h"
#include "features/accounts/transaction_list_view.h"
#include "platform/ui/navigator.h"

#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr double heightShare = 0.75;

} // namespace

AccountHistorySheet::AccountHistorySheet(const StoreSession &session, const AppTheme &theme, Account account,
                                         QWidget *parent)
    : QWidget(parent)
    , m_auth(session.auth())
    , m_repository(session.repository<AccountRepository>())
    , m_account(std::move(account))
{
    setObjectName(QStringLiteral("accountHistorySheet"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    auto *title = createLabel(QStringLiteral("History — ") + m_account.name, theme,
                              {.role = AppTheme::HeadlineSmall, .proportionalFigures = true}, this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    layout->addWidget(title);
    m_errorLabel = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, this);
    m_errorLabel->setObjectName(QStringLiteral("historyError"));
    layout->addWidget(m_errorLabel);

    auto *body = new QWidget(this);
    m_body = new QStackedLayout(body);
    auto *progressPage = new QWidget(body);
    auto *progressLayout = new QVBoxLayout(progressPage);
    m_progress = new CircularProgressIndicator(theme.colors().primary, progressPage);
    progressLayout->addWidget(m_progress, 0, Qt::AlignCenter);
    m_empty = createLabel(QStringLiteral("No transactions recorded yet."), theme, {.role = AppTheme::BodyMedium}, body);
    m_empty->setObjectName(QStringLiteral("historyEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_list = new TransactionListView(theme, TransactionListModel::Title::WithResultingBalance, body);
    m_list->setAccessibleName(QStringLiteral("Transactions"));
    m_list->setObjectName(QStringLiteral("historyList"));
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_body->addWidget(progressPage);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_list);
    layout->addWidget(body, 1);
    refresh();
}

void AccountHistorySheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    (void)load();
}

QCoro::Task<> AccountHistorySheet::load()
{
    QPointer<AccountHistorySheet> guard(this);
    try {
        AuthController &auth = m_auth;
        const AccountRepository repository = m_repository;
        const QString accountId = m_account.id;
        const auto request = [repository, accountId](QString token) {
            return repository.listTransactions(token, accountId);
        };
        const QList<AccountTransaction> movements = co_await auth.authorizedRequest(request);
        if (!guard)
            co_return;
        m_list->transactionModel()->setTransactions(movements);
        m_error.reset();
    } catch (...) {
        const QString message = userErrorText(std::current_exception(), QStringLiteral("Could not load history."));
        if (!guard)
            co_return;
        m_error = message;
    }
    m_loading = false;
    refresh();
}

void AccountHistorySheet::refresh()
{
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    if (m_loading)
        m_body->setCurrentWidget(m_progress->parentWidget());
    else if (m_list->transactionModel()->rowCount() == 0)
        m_body->setCurrentWidget(m_empty);
    else
        m_body->setCurrentWidget(m_list);
}

QCoro::Task<> showAccountHistorySheet(const QWidget *context, const StoreSession &session, Account account)
{
    auto *sheet = new AccountHistorySheet(session, AppTheme::current(), std::move(account));
    if (const Navigator *navigator = Navigator::of(context))
        sheet->setFixedHeight(int(navigator->height() * heightShare));
    const BottomSheetOptions options;
    co_await showAppBottomSheet(context, sheet, options);
}

#include "moc_account_history_sheet.cpp"
