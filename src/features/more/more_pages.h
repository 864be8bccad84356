#pragma once

#include "ui/layout/nav_items.h"

class QWidget;

// The account menu; its tiles move the shell through onNavigate.
QWidget *makeAccountMenuScreen(NavigateCallback onNavigate);
