#pragma once

#include "features/accounts/account_type_screen.h"

// The cheque accounts page.
class ChequeAccountsScreen : public AccountTypeScreen {
    Q_OBJECT
public:
    explicit ChequeAccountsScreen(NavigateCallback onNavigate, QWidget *parent = nullptr);
};
