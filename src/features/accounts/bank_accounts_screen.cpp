/*
 * Turns the shared account-type page into the bank page by passing the base class its type code,
 * titles, icon name and empty-state texts; the rest of the behaviour comes from AccountTypeScreen.
 */
#include "features/accounts/bank_accounts_screen.h"

// The strings are matched by position, so their order must follow the base class's parameter.
BankAccountsScreen::BankAccountsScreen(const StoreSession &session, NavigateCallback onNavigate,
                                       QWidget *parent)
    : AccountTypeScreen(session, {QStringLiteral("BANK"),
                         QStringLiteral("Bank Account"),
                         QStringLiteral("account_balance"),
                         QStringLiteral("No bank accounts yet"),
                         QStringLiteral("Add your first bank account to start tracking its balance."),
                         QStringLiteral("Add bank account")},
                        std::move(onNavigate), parent)
{
}

#include "moc_bank_accounts_screen.cpp"
