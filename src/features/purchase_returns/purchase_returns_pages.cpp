#include "features/purchase_returns/purchase_returns_pages.h"

#include "features/purchase_returns/purchase_returns_screen.h"

QWidget *makePurchaseReturnsScreen(const StoreSession &session)
{
    return new PurchaseReturnsScreen(session);
}
