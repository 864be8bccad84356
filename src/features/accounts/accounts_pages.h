#pragma once

#include "ui/layout/nav_items.h"

class QWidget;
class StoreSession;

// The accounts sections. The overview and the three account lists reach the transfer page
// through onNavigate.
QWidget *makeAccountsOverviewScreen(const StoreSession &session, NavigateCallback onNavigate);
QWidget *makeBankAccountsScreen(const StoreSession &session, NavigateCallback onNavigate);
QWidget *makeCashAccountsScreen(const StoreSession &session, NavigateCallback onNavigate);
QWidget *makeChequeAccountsScreen(const StoreSession &session, NavigateCallback onNavigate);
QWidget *makeTransferFundScreen(const StoreSession &session);
