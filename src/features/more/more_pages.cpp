/*
 * Builds the account menu page without a parent, so its caller owns it.
 */
#include "features/more/more_pages.h"

#include "features/more/account_menu_screen.h"

#include <utility>

QWidget *makeAccountMenuScreen(const StoreSession &session, NavigateCallback onNavigate)
{
    return new AccountMenuScreen(session, std::move(onNavigate));
}
