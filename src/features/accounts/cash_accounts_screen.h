/*
 * Declares the cash variant of the shared account-type screen, adding just a constructor.
 */
#pragma once

#include "features/accounts/account_type_screen.h"

// The cash accounts page.
class CashAccountsScreen : public AccountTypeScreen {
    Q_OBJECT
public:
    CashAccountsScreen(const StoreSession &session, NavigateCallback onNavigate, QWidget *parent = nullptr);
};
