#pragma once

#include "ui/layout/nav_items.h"

class QWidget;
class StoreSession;

// The body of the shell for section: that section's screen, or a line saying what will be there.
QWidget *makeSectionRouter(NavSection section, const StoreSession &session, NavigateCallback onNavigate);
