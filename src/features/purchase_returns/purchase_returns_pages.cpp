#include "features/purchase_returns/purchase_returns_pages.h"

#include "features/purchase_returns/purchase_returns_screen.h"

QWidget *makePurchaseReturnsScreen()
{
    return new PurchaseReturnsScreen;
}
