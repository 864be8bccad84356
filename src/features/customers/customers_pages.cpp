#include "features/customers/customers_pages.h"

#include "features/customers/customers_screen.h"

QWidget *makeCustomersScreen(const StoreSession &session)
{
    return new CustomersScreen(session);
}
