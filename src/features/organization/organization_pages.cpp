/*
 * Builds the store gate's two pages without a parent, so the caller owns them. The form gets the
 * Gate placement and so has no close control.
 */
#include "features/organization/organization_pages.h"

#include "features/organization/create_shop_screen.h"
#include "features/organization/store_picker_screen.h"

QWidget *makeCreateShopScreen(OrganizationController &controller, const AppTheme &theme)
{
    return new CreateShopScreen(controller, CreateShopScreen::Placement::Gate, theme);
}

QWidget *makeStorePickerScreen(OrganizationController &controller, const AppTheme &theme)
{
    return new StorePickerScreen(controller, theme);
}
