#pragma once

#include "ui/layout/nav_items.h"

class QWidget;
class StoreSession;

// The account menu; its tiles move the shell through onNavigate.
QWidget *makeAccountMenuScreen(const StoreSession &session, NavigateCallback onNavigate);
