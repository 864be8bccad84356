#include "features/accounts/account_type_screen.h"

#include "core/accounts/account_controller.h"
#include "core/auth/auth_controller.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/scrollable_page.h"
#include "ui/widgets/widget_row_keys.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/layout/list_screen_header.h"
#include "core/organization/organization_controller.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "ui/theme/app_card.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "features/accounts/account_card.h"
#include "features/accounts/account_form_dialog.h"
#include "features/accounts/account_history_sheet.h"
#include "features/accounts/account_screen_support.h"
#include "features/accounts/manual_entry_dialog.h"
#include "features/accounts/transaction_list_view.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// "Delete account?" with Cancel and a red Delete; closes with true only on Delete.
QWidget *deleteConfirmation(const AppTheme &theme, const QString &name)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("deleteAccountDialog"));
    auto *layout = new QVBoxLayout(content);
    layout->setSpacing(12);
    layout->addWidget(createLabel(QStringLiteral("Delete account?"), theme,
                                  {.role = AppTheme::HeadlineSmall, .proportionalFigures = true}, content));
    layout->addWidget(createLabel(QStringLiteral("This will permanently delete \"") + name + QStringLiteral("\"."), theme,
                                  {.role = AppTheme::BodyMedium, .proportionalFigures = true}, content));
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), content);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", QStringLiteral("text"));
    QObject::connect(cancel, &QPushButton::clicked, content, [content] { Navigator::popRoute(content, false); });
    auto *confirm = new QPushButton(QStringLiteral("Delete"), content);
    confirm->setObjectName(QStringLiteral("confirmDeleteButton"));
    confirm->setProperty("variant", QStringLiteral("danger"));
    QObject::connect(confirm, &QPushButton::clicked, content, [content] { Navigator::popRoute(content, true); });
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    layout->addLayout(actions);
    return content;
}

} // namespace

AccountTypeScreen::AccountTypeScreen(const StoreSession &session, Config config, NavigateCallback onNavigate,
                                     QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_config(std::move(config))
    , m_onNavigate(std::move(onNavigate))
{
    setObjectName(QStringLiteral("accountTypeScreen"));
    const AppTheme &theme = AppTheme::current();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    m_transfer = new QPushButton(AppIcons::icon(QStringLiteral("swap_horiz"), theme.colors().primary),
                                 QStringLiteral("Transfer"));
    m_transfer->setObjectName(QStringLiteral("transferButton"));
    m_transfer->setProperty("variant", QStringLiteral("secondary"));
    connect(m_transfer, &QPushButton::clicked, this, [this] { m_onNavigate(NavSection::accountsTransfer); });
    m_add = new QPushButton(AppIcons::icon(QStringLiteral("add"), theme.colors().onPrimary), m_config.addLabel);
    m_add->setObjectName(QStringLiteral("addAccountButton"));
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_controller && canManage())
            (void)showAccountFormDialog(this, m_controller, m_config.accountType, std::nullopt);
    });
    m_header = new ListScreenHeader(theme, m_config.title, QString(), {m_transfer, m_add}, this);
    m_transfer->setVisible(canManage());
    m_add->hide();
    // The header keeps the page's margins, in line with the cards below.
    auto *top = new QVBoxLayout;
    top->setContentsMargins(24, 24, 24, 8);
    top->setSpacing(8);
    top->addWidget(m_header);
    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, this);
    m_error->setObjectName(QStringLiteral("typeError"));
    m_error->hide();
    top->addWidget(m_error);
    outer->addLayout(top);

    auto *body = new QWidget(this);
    m_body = new QStackedLayout(body);
    outer->addWidget(body, 1);

    m_progressPage = new QWidget(body);
    auto *progressLayout = new QVBoxLayout(m_progressPage);
    progressLayout->addWidget(new CircularProgressIndicator(theme.colors().primary, m_progressPage), 0,
                              Qt::AlignCenter);

    m_emptyPage = new QWidget(body);
    m_emptyPage->setObjectName(QStringLiteral("emptyState"));
    auto *emptyLayout = new QVBoxLayout(m_emptyPage);
    emptyLayout->addStretch(1);
    auto *icon = new QLabel(m_emptyPage);
    icon->setPixmap(AppIcons::pixmap(m_config.icon, 64, theme.colors().primary,
                                     m_config.icon == QLatin1String("receipt_long") ? AppIcons::Style::Outlined
                                                                                    : AppIcons::Style::Filled,
                                     devicePixelRatioF()));
    emptyLayout->addWidget(icon, 0, Qt::AlignHCenter);
    auto *emptyTitle = createLabel(m_config.emptyTitle, theme, {.role = AppTheme::TitleMedium}, m_emptyPage);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyTitle);
    auto *emptyMessage = createLabel(m_config.emptyMessage, theme, {.role = AppTheme::BodyMedium}, m_emptyPage);
    emptyMessage->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyMessage);
    emptyLayout->addStretch(1);

    m_listPage = new QWidget(body);
    QWidget *column = makeScrollablePage(m_listPage);
    auto *listLayout = new QVBoxLayout(column);
    listLayout->setContentsMargins(24, 8, 24, 24);
    listLayout->setSpacing(12);
    auto *cardList = new QWidget(column);
    cardList->setObjectName(QStringLiteral("accountCards"));
    cardList->setAccessibleName(m_config.title);
    m_cards = new QVBoxLayout(cardList);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(12);
    m_cardKeys = new WidgetRowKeys(cardList);
    listLayout->addWidget(cardList);
    listLayout->addSpacing(12);
    listLayout->addWidget(createLabel(QStringLiteral("All transactions"), theme, {.role = AppTheme::TitleMedium}, column));
    m_noTransactions = createLabel(QStringLiteral("No transactions recorded yet."), theme,
                                   {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, column);
    m_noTransactions->setObjectName(QStringLiteral("noTransactions"));
    listLayout->addWidget(m_noTransactions);
    m_transactions = new TransactionListView(theme, TransactionListModel::Title::WithAccountName);
    m_transactions->setAccessibleName(QStringLiteral("All transactions"));
    m_transactions->setObjectName(QStringLiteral("transactionList"));
    m_transactionsCard = new AppCard(theme, m_transactions, QMargins(0, 8, 0, 8));
    listLayout->addWidget(m_transactionsCard);
    listLayout->addStretch(1);

    m_blankPage = new QWidget(body);
    m_body->addWidget(m_progressPage);
    m_body->addWidget(m_blankPage);
    m_body->addWidget(m_emptyPage);
    m_body->addWidget(m_listPage);
    m_body->setCurrentWidget(m_progressPage);
}

void AccountTypeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_controller)
        return;
    m_controller = new AccountController(m_session.repository<AccountRepository>(), m_session.auth(),
                                         m_config.accountType, this);
    connect(m_controller, &AccountController::changed, this, &AccountTypeScreen::refresh);
    connect(&m_session.organization(), &OrganizationController::changed, this, &AccountTypeScreen::refresh);
    (void)m_controller->load();
}

bool AccountTypeScreen::canManage() const
{
    return m_session.permissions().canManage(PermissionModule::Accounts);
}

void AccountTypeScreen::refresh()
{
    if (!m_controller)
        return;
    const QList<Account> &accounts = m_controller->accounts();
    m_header->setSubtitle(QString::number(accounts.size()) + QStringLiteral(" account(s)"));
    m_transfer->setVisible(canManage());
    m_add->setVisible(canManage());
    const std::optional<QString> error = m_controller->error();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());

    if (m_controller->isLoading() && accounts.isEmpty()) {
        m_body->setCurrentWidget(m_progressPage);
        return;
    }
    if (accounts.isEmpty()) {
        // A failed load is not an empty type: only the error under the header then.
        m_body->setCurrentWidget(error ? m_blankPage : m_emptyPage);
        return;
    }
    m_body->setCurrentWidget(m_listPage);
    fillCards();
    const QList<AccountTransaction> &movements = m_controller->transactions();
    m_transactions->transactionModel()->setTransactions(movements);
    m_noTransactions->setVisible(movements.isEmpty());
    m_transactionsCard->setVisible(!movements.isEmpty());
}

void AccountTypeScreen::fillCards()
{
    const AppTheme &theme = AppTheme::current();
    m_cardKeys->holdFocus();
    while (QLayoutItem *item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool manage = canManage();
    QList<QWidget *> cards;
    for (const Account &account : m_controller->accounts()) {
        const auto history = [this, account] { (void)showAccountHistorySheet(this, m_session, account); };
        AccountCard::Action edit;
        AccountCard::Action entry;
        AccountCard::Action remove;
        if (manage) {
            edit = [this, account] {
                if (m_controller)
                    (void)showAccountFormDialog(this, m_controller, m_config.accountType, account);
            };
            entry = [this, account] {
                if (m_controller)
                    (void)showManualEntryDialog(this, account, m_controller);
            };
            remove = [this, account] { (void)confirmAndDelete(account); };
        }
        auto *card = new AccountCard(theme, account, history, edit, entry, remove);
        if (card->deleteButton() && account.id == m_deleting)
            card->deleteButton()->setEnabled(false);
        m_cards->addWidget(card);
        cards.append(card);
    }
    m_cardKeys->setRows(cards);
}

QCoro::Task<> AccountTypeScreen::confirmAndDelete(Account account)
{
    if (!m_deleting.isEmpty() || !m_controller)
        co_return;
    QPointer<AccountTypeScreen> guard(this);
    QWidget *confirmation = deleteConfirmation(AppTheme::current(), account.name);
    const DialogOptions options;
    const Navigator::Result answer = co_await showAppDialog(this, confirmation, options);
    if (!guard || !m_controller || !answer || !answer->toBool() || !m_deleting.isEmpty())
        co_return;
    m_deleting = account.id;
    fillCards();
    const bool deleted = co_await m_controller->deleteAccount(account.id);
    if (!guard)
        co_return;
    m_deleting.clear();
    if (!deleted && m_controller && m_controller->error())
        showSnackBar(this, *m_controller->error());
    refresh();
}

#include "moc_account_type_screen.cpp"
