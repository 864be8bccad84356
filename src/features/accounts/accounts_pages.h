#pragma once

#include "ui/layout/nav_items.h"

class QWidget;

// The accounts sections. The overview and the three account lists reach the transfer page
// through onNavigate.
QWidget *makeAccountsOverviewScreen(NavigateCallback onNavigate);
QWidget *makeBankAccountsScreen(NavigateCallback onNavigate);
QWidget *makeCashAccountsScreen(NavigateCallback onNavigate);
QWidget *makeChequeAccountsScreen(NavigateCallback onNavigate);
QWidget *makeTransferFundScreen();
