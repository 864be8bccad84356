/*
 * Builds the accounts screens on the heap and returns them as plain QWidget pointers, so the code
 * that asks for a page needs none of the screen headers. No parent is passed, so the caller takes
 * ownership and must give the widget a parent or delete it. The navigation callback is moved into
 * the screen.
 */
#include "features/accounts/accounts_pages.h"

#include "features/accounts/accounts_overview_screen.h"
#include "features/accounts/bank_accounts_screen.h"
#include "features/accounts/cash_accounts_screen.h"
#include "features/accounts/cheque_accounts_screen.h"
#include "features/accounts/transfer_fund_screen.h"

#include <utility>

// The screen keeps the session by reference, so the session must outlive the returned widget.
QWidget *makeAccountsOverviewScreen(const StoreSession &session, NavigateCallback onNavigate)
{
    return new AccountsOverviewScreen(session, std::move(onNavigate));
}

QWidget *makeBankAccountsScreen(const StoreSession &session, NavigateCallback onNavigate)
{
    return new BankAccountsScreen(session, std::move(onNavigate));
}

QWidget *makeCashAccountsScreen(const StoreSession &session, NavigateCallback onNavigate)
{
    return new CashAccountsScreen(session, std::move(onNavigate));
}

QWidget *makeChequeAccountsScreen(const StoreSession &session, NavigateCallback onNavigate)
{
    return new ChequeAccountsScreen(session, std::move(onNavigate));
}

QWidget *makeTransferFundScreen(const StoreSession &session)
{
    return new TransferFundScreen(session);
}
