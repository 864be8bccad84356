#include "features/quotations/quotations_pages.h"

#include "features/quotations/proforma_screen.h"
#include "features/quotations/quotations_screen.h"
#include "features/quotations/sale_order_screen.h"

QWidget *makeQuotationsScreen()
{
    return new QuotationsScreen;
}

QWidget *makeProformaScreen()
{
    return new ProformaScreen;
}

QWidget *makeSaleOrderScreen()
{
    return new SaleOrderScreen;
}
