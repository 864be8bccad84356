#pragma once

#include "features/accounts/account_type_screen.h"

// The cash accounts page.
class CashAccountsScreen : public AccountTypeScreen {
    Q_OBJECT
public:
    explicit CashAccountsScreen(NavigateCallback onNavigate, QWidget *parent = nullptr);
};
