/*
 * Turns the shared account-type page into the cash page by passing the base class its type code,
 * titles, icon name and empty-state texts; the rest of the behaviour comes from AccountTypeScreen.
 */
#include "features/accounts/cash_accounts_screen.h"

// The strings are matched by position; swapping two would still compile and mislabel the page.
CashAccountsScreen::CashAccountsScreen(const StoreSession &session, NavigateCallback onNavigate,
                                       QWidget *parent)
    : AccountTypeScreen(session, {QStringLiteral("CASH"),
                         QStringLiteral("Cash"),
                         QStringLiteral("payments"),
                         QStringLiteral("No cash accounts yet"),
                         QStringLiteral("Add \"Cash\" to start tracking your shop's cash in hand."),
                         QStringLiteral("Add cash account")},
                        std::move(onNavigate), parent)
{
}

#include "moc_cash_accounts_screen.cpp"
