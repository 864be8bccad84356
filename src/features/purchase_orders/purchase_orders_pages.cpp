#include "features/purchase_orders/purchase_orders_pages.h"

#include "features/purchase_orders/purchase_orders_screen.h"

QWidget *makePurchaseOrdersScreen(const StoreSession &session)
{
    return new PurchaseOrdersScreen(session);
}
