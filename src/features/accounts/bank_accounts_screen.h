/*
 * Declares the bank variant of the shared account-type screen, adding just a constructor.
 */
#pragma once

#include "features/accounts/account_type_screen.h"

// The bank accounts page.
class BankAccountsScreen : public AccountTypeScreen {
    Q_OBJECT
public:
    BankAccountsScreen(const StoreSession &session, NavigateCallback onNavigate, QWidget *parent = nullptr);
};
