#include "features/settings/settings_pages.h"

#include "features/settings/settings_screen.h"

QWidget *makeSettingsScreen(const StoreSession &session)
{
    return new SettingsScreen(session);
}
