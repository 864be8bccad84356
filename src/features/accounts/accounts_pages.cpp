#include "features/accounts/accounts_pages.h"

#include "features/accounts/accounts_overview_screen.h"
#include "features/accounts/bank_accounts_screen.h"
#include "features/accounts/cash_accounts_screen.h"
#include "features/accounts/cheque_accounts_screen.h"
#include "features/accounts/transfer_fund_screen.h"

#include <utility>

QWidget *makeAccountsOverviewScreen(NavigateCallback onNavigate)
{
    return new AccountsOverviewScreen(std::move(onNavigate));
}

QWidget *makeBankAccountsScreen(NavigateCallback onNavigate)
{
    return new BankAccountsScreen(std::move(onNavigate));
}

QWidget *makeCashAccountsScreen(NavigateCallback onNavigate)
{
    return new CashAccountsScreen(std::move(onNavigate));
}

QWidget *makeChequeAccountsScreen(NavigateCallback onNavigate)
{
    return new ChequeAccountsScreen(std::move(onNavigate));
}

QWidget *makeTransferFundScreen()
{
    return new TransferFundScreen;
}
