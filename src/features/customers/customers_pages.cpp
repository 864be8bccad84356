#include "features/customers/customers_pages.h"

#include "features/customers/customers_screen.h"

QWidget *makeCustomersScreen()
{
    return new CustomersScreen;
}
