/*
 * Declares the cheque variant of the shared account-type screen, adding just a constructor.
 */
#pragma once

#include "features/accounts/account_type_screen.h"

// The cheque accounts page.
class ChequeAccountsScreen : public AccountTypeScreen {
    Q_OBJECT
public:
    ChequeAccountsScreen(const StoreSession &session, NavigateCallback onNavigate, QWidget *parent = nullptr);
};
