#pragma once

#include "core/accounts/account_controller.h"
#include "ui/layout/nav_items.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

struct Account;

class ListScreenHeader;
class QLabel;
class QPushButton;
class QStackedLayout;
class StoreSession;
class QVBoxLayout;
class TransactionListView;
class WidgetRowKeys;

// The page of one account type: a header with the count, "Transfer" and (for managers) the add
// button; the cards of the type's accounts with their history and, for managers, entry, edit and
// delete; then the type's movements. Configured entirely by the bank, cash and cheque wrappers.
class AccountTypeScreen : public QWidget {
    Q_OBJECT
public:
    struct Config {
        QString accountType; // "BANK", "CASH" or "CHEQUE"
        QString title;
        QString icon;
        QString emptyTitle;
        QString emptyMessage;
        QString addLabel;
    };

    AccountTypeScreen(const StoreSession &session, Config config, NavigateCallback onNavigate,
                      QWidget *parent = nullptr);

    const Config &config() const { return m_config; }
    AccountController *controller() const { return m_controller; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool canManage() const;
    void refresh();
    void fillCards();
    QCoro::Task<> confirmAndDelete(Account account);

    const StoreSession &m_session;
    Config m_config;
    NavigateCallback m_onNavigate;
    QPointer<AccountController> m_controller;
    ListScreenHeader *m_header;
    QPushButton *m_add;
    QPushButton *m_transfer = nullptr;
    QLabel *m_error;
    QStackedLayout *m_body;
    QWidget *m_progressPage;
    QWidget *m_blankPage;
    QWidget *m_emptyPage;
    QWidget *m_listPage;
    QVBoxLayout *m_cards;
    WidgetRowKeys *m_cardKeys;
    QLabel *m_noTransactions;
    QWidget *m_transactionsCard;
    TransactionListView *m_transactions;
    // The account whose deletion is running: its card's delete stays disabled through rebuilds.
    QString m_deleting;
};
