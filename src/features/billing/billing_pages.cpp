#include "features/billing/billing_pages.h"

#include "features/billing/billing_screen.h"
#include "features/billing/bills_list_screen.h"

QWidget *makeBillsListScreen(const StoreSession &session)
{
    return new BillsListScreen(session);
}

QCoro::Task<> openNewBillPage(const QWidget *context, const StoreSession &session)
{
    const BillingScreenOptions newBill;
    co_await openBillingScreen(context, session, newBill);
}
