#pragma once

#include "core/layout/nav_items.h"
#include "features/placeholder/section_stand_in.h"

// The stand-in of an accounts view: besides its line, the shortcuts that view will have, which
// move the shell to the bank, cash, cheque or transfer section.
class AccountsStandIn : public SectionStandIn {
    Q_OBJECT
public:
    AccountsStandIn(const QString &message, NavSection own, NavigateCallback onNavigate, QWidget *parent = nullptr);
};
