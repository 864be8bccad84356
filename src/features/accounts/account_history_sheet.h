#pragma once

#include "core/accounts/account_models.h"
#include "core/accounts/account_repository.h"

#include <QWidget>

#include <qcorotask.h>

class AppTheme;
class AuthController;
class CircularProgressIndicator;
class QLabel;
class QStackedLayout;
class StoreSession;
class TransactionListView;

// The movements of one account with the balance after each, read-only. Loads once, the first time
// it is shown, on a repository of its own; a reply that arrives after the sheet closed is dropped.
class AccountHistorySheet : public QWidget {
    Q_OBJECT
public:
    AccountHistorySheet(const StoreSession &session, const AppTheme &theme, Account account,
                        QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> load();
    void refresh();

    AuthController &m_auth;
    AccountRepository m_repository;
    Account m_account;
    bool m_loading = true;
    std::optional<QString> m_error;
    bool m_started = false;
    QLabel *m_errorLabel;
    QStackedLayout *m_body;
    CircularProgressIndicator *m_progress;
    QLabel *m_empty;
    TransactionListView *m_list;
};

// Opens the sheet over context, three quarters of the window high; completes when it closes.
QCoro::Task<> showAccountHistorySheet(const QWidget *context, const StoreSession &session, Account account);
