/*
 * Builds the sale returns section as a parentless widget for its caller.
 */
#include "features/returns/returns_pages.h"

#include "features/returns/sale_returns_screen.h"

QWidget *makeSaleReturnsScreen(const StoreSession &session)
{
    return new SaleReturnsScreen(session);
}
