#include "features/quotations/quotations_pages.h"

#include "features/quotations/new_quotation_screen.h"
#include "features/quotations/proforma_screen.h"
#include "features/quotations/quotations_screen.h"
#include "features/quotations/sale_order_screen.h"
#include "platform/ui/navigator.h"

QWidget *makeQuotationsScreen(const StoreSession &session)
{
    return new QuotationsScreen(session);
}

QWidget *makeProformaScreen(const StoreSession &session)
{
    return new ProformaScreen(session);
}

QWidget *makeSaleOrderScreen(const StoreSession &session)
{
    return new SaleOrderScreen(session);
}

QCoro::Task<> openNewQuotationPage(const QWidget *context, const StoreSession &session)
{
    co_await pushPage(context, new NewQuotationScreen(session));
}
