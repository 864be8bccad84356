#include "features/billing/billing_pages.h"

#include "features/billing/bills_list_screen.h"

QWidget *makeBillsListScreen(const StoreSession &session)
{
    return new BillsListScreen(session);
}
