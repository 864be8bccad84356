/*
 * Creates the purchases list screen with the default import opener and no parent, so the caller
 * must take ownership of it.
 */
#include "features/purchases/purchases_pages.h"

#include "features/purchases/purchases_list_screen.h"

QWidget *makePurchasesListScreen(const StoreSession &session)
{
    return new PurchasesListScreen(session);
}
