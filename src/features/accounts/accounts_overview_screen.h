#pragma once

#include "core/accounts/account_controller.h"
#include "ui/layout/nav_items.h"

#include <QPointer>
#include <QWidget>

class DonutChart;
class FigureStop;
class QLabel;
class QPushButton;
class QStackedLayout;
class StoreSession;
class QVBoxLayout;
class SummaryTile;
class TransactionListView;

// Bank & Cash: balances by type in a ring and four tiles, every account with its balance and every
// movement, each a stop of the keyboard heard with its figures. The tiles and "Transfer" move the shell through onNavigate. Loads when first shown;
// once a summary has loaded, a later failure shows above the figures with Retry.
class AccountsOverviewScreen : public QWidget {
    Q_OBJECT
public:
    AccountsOverviewScreen(const StoreSession &session, NavigateCallback onNavigate, QWidget *parent = nullptr);

    AccountController *controller() const { return m_controller; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildContent();
    void refresh();
    void fillAccounts();

    const StoreSession &m_session;
    NavigateCallback m_onNavigate;
    QPointer<AccountController> m_controller;
    QStackedLayout *m_pages;
    QWidget *m_progressPage;
    QWidget *m_errorPage;
    QLabel *m_errorText;
    QWidget *m_content;
    QWidget *m_staleError;
    QLabel *m_staleText;
    QWidget *m_summaryRow;
    DonutChart *m_chart;
    SummaryTile *m_total;
    SummaryTile *m_bank;
    SummaryTile *m_cash;
    SummaryTile *m_cheque;
    QLabel *m_noAccounts;
    QWidget *m_accountsCard;
    FigureStop *m_accountsStop;
    QVBoxLayout *m_accountRows;
    QLabel *m_noTransactions;
    QWidget *m_transactionsCard;
    TransactionListView *m_transactions;
};
