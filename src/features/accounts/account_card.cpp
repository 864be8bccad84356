/*
 * Lays out one account as a card, with its details on the left and a row of action buttons on the
 * right. The constructor builds the row in a content widget, adds a button through addAction for
 * each action it offers, and finally wraps the content in an AppCard. The card only calls the
 * callbacks it was given; it changes no account data itself.
 */
#include "features/accounts/account_card.h"

#include "ui/widgets/label_factory.h"
#include "ui/widgets/row_names.h"
#include "ui/theme/app_card.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "features/accounts/account_screen_support.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

AccountCard::AccountCard(const AppTheme &theme, Account account, Action onHistory, Action onEdit, Action onNewEntry,
                         Action onDelete, QWidget *parent)
    : QWidget(parent)
    , m_account(std::move(account))
{
    setObjectName(QStringLiteral("accountCard"));
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    auto *details = new QVBoxLayout;
    details->setSpacing(4);
    // Reads m_account, not the parameter, which was moved from in the initialiser list.
    auto *name = createLabel(m_account.name, theme, {.role = AppTheme::TitleMedium}, content);
    name->setObjectName(QStringLiteral("accountName"));
    details->addWidget(name);
    if (m_account.isBank()) {
        QStringList parts;
        // Missing and empty parts are skipped, so the separator appears only between two real
        // values. With a bank name and no branch the line is the name alone, and with neither the
        // label is not created.
        for (const std::optional<QString> &part : {m_account.bankName, m_account.branch}) {
            if (part && !part->isEmpty())
                parts.append(*part);
        }
        if (!parts.isEmpty()) {
            auto *bank = createLabel(parts.join(QStringLiteral(" · ")), theme,
                                     {.role = AppTheme::BodySmall, .color = TextColor::Muted}, content);
            bank->setObjectName(QStringLiteral("accountBank"));
            details->addWidget(bank);
        }
    }
    auto *balance = new QLabel(content);
    balance->setObjectName(QStringLiteral("accountBalance"));
    showMoney(balance, m_account.balance, AppTheme::HeadlineSmall, TextColor::Primary);
    details->addWidget(balance);
    // A stretch of 1 gives the details all the spare width and keeps the buttons at the end.
    row->addLayout(details, 1);

    // Must be set before the first addAction, which uses it as the buttons' parent and adds them
    // to its layout.
    m_actions = content;
    const QColor ink = theme.colors().mutedText;
    // Added without a test, so onHistory must be callable: invoking an empty std::function throws.
    // The order of these calls is the order of the buttons on screen.
    addAction(QStringLiteral("history"), QStringLiteral("historyButton"), QStringLiteral("Transaction history"), ink,
              std::move(onHistory), false);
    if (onNewEntry)
        addAction(QStringLiteral("add_card"), QStringLiteral("newEntryButton"), QStringLiteral("New entry"), ink,
                  std::move(onNewEntry), false);
    // The tooltip is empty here, so addAction has no verb for the accessible name; the full name
    // replaces the one it set.
    if (onEdit)
        addAction(QStringLiteral("edit"), QStringLiteral("editButton"), QString(), ink, std::move(onEdit), true)
            ->setAccessibleName(nameInRow(QStringLiteral("Edit"), m_account.name));
    // Without onDelete, m_delete stays null, which is what deleteButton() reports.
    if (onDelete)
        m_delete = addAction(QStringLiteral("delete"), QStringLiteral("deleteButton"), QString(), theme.colors().error,
                             std::move(onDelete), true);
    if (m_delete)
        m_delete->setAccessibleName(nameInRow(QStringLiteral("Delete"), m_account.name));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppCard(theme, content));
}

QToolButton *AccountCard::addAction(const QString &icon, const QString &name, const QString &toolTip,
                                    const QColor &color, Action action, bool outlined)
{
    auto *button = new QToolButton(m_actions);
    button->setObjectName(name);
    button->setIcon(AppIcons::icon(icon, color, outlined ? AppIcons::Style::Outlined : AppIcons::Style::Filled));
    button->setToolTip(toolTip);
    // Every card has the same buttons: each says which account it acts on.
    button->setAccessibleName(nameInRow(toolTip, m_account.name));
    // The lambda holds its own copy of the action, so it outlives this call. With the card as
    // context, the connection ends when the card is destroyed.
    connect(button, &QToolButton::clicked, this, [action] { action(); });
    // The cast holds because the constructor gives the content a QHBoxLayout. It is needed for the
    // overload with an alignment, which keeps the buttons at the top beside taller details.
    static_cast<QHBoxLayout *>(m_actions->layout())->addWidget(button, 0, Qt::AlignTop);
    return button;
}

#include "moc_account_card.cpp"
