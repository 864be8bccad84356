#pragma once

#include "features/accounts/account_type_screen.h"

// The bank accounts page.
class BankAccountsScreen : public AccountTypeScreen {
    Q_OBJECT
public:
    explicit BankAccountsScreen(NavigateCallback onNavigate, QWidget *parent = nullptr);
};
