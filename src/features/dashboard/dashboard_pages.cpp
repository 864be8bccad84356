#include "features/dashboard/dashboard_pages.h"

#include "features/dashboard/dashboard_screen.h"

QWidget *makeDashboardScreen(const StoreSession &session)
{
    return new DashboardScreen(session);
}
