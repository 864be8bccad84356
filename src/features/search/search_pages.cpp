#include "features/search/search_pages.h"

#include "features/customers/customers_pages.h"
#include "features/invoice/invoice_pages.h"
#include "features/products/products_pages.h"

SearchHitOpeners appSearchHitOpeners(const StoreSession &session)
{
    const StoreSession *store = &session;
    SearchHitOpeners openers;
    openers.add(QStringLiteral("PRODUCT"), [store](QWidget *context, const SearchResultItem &) {
        pushProductsPage(context, *store);
    });
    openers.add(QStringLiteral("CUSTOMER"), [store](QWidget *context, const SearchResultItem &item) {
        (void)showPartyLedgerSheet(context, *store, Customer{item.id, item.title});
    });
    openers.add(QStringLiteral("BILL"), [store](QWidget *context, const SearchResultItem &item) {
        openInvoicePreview(context, *store, {.billId = item.id});
    });
    openers.add(QStringLiteral("QUOTATION"), [store](QWidget *context, const SearchResultItem &item) {
        openInvoicePreview(context, *store, {.billId = item.id, .isQuotation = true});
    });
    return openers;
}
