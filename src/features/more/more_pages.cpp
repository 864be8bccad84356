#include "features/more/more_pages.h"

#include "features/more/account_menu_screen.h"

#include <utility>

QWidget *makeAccountMenuScreen(NavigateCallback onNavigate)
{
    return new AccountMenuScreen(std::move(onNavigate));
}
