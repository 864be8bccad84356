/*
 * Turns the shared account-type page into the cheque page by passing the base class its type code,
 * titles, icon name and empty-state texts; the rest of the behaviour comes from AccountTypeScreen.
 */
#include "features/accounts/cheque_accounts_screen.h"

// The strings are matched by position; the first is the type code, the others are what the page
// shows.
ChequeAccountsScreen::ChequeAccountsScreen(const StoreSession &session, NavigateCallback onNavigate,
                                       QWidget *parent)
    : AccountTypeScreen(session, {QStringLiteral("CHEQUE"),
                         QStringLiteral("Cheque"),
                         QStringLiteral("receipt_long"),
                         QStringLiteral("No cheque accounts yet"),
                         QStringLiteral("Add a cheque account to track cheques in hand or post-dated cheques."),
                         QStringLiteral("Add cheque account")},
                        std::move(onNavigate), parent)
{
}

#include "moc_cheque_accounts_screen.cpp"
