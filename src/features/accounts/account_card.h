#pragma once

#include "core/accounts/account_models.h"

#include <QWidget>

#include <functional>

class AppTheme;
class QLabel;
class QToolButton;

// One money account on its type page: name, the bank and branch of a bank account, the balance
// (in the error colour below zero), and its actions. History is always offered; new entry, edit
// and delete only when given.
class AccountCard : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    AccountCard(const AppTheme &theme, Account account, Action onHistory, Action onEdit = {}, Action onNewEntry = {},
                Action onDelete = {}, QWidget *parent = nullptr);

    const Account &account() const { return m_account; }
    // Null when the card offers no deletion.
    QToolButton *deleteButton() const { return m_delete; }

private:
    QToolButton *addAction(const QString &icon, const QString &name, const QString &toolTip, const QColor &color,
                           Action action, bool outlined);

    Account m_account;
    QWidget *m_actions = nullptr;
    QToolButton *m_delete = nullptr;
};
