#include "features/search/search_pages.h"

#include "features/customers/customers_pages.h"
#include "features/products/products_pages.h"

SearchHitOpeners appSearchHitOpeners(InvoicePreviewServices invoices)
{
    SearchHitOpeners openers;
    openers.add(QStringLiteral("PRODUCT"), [baseUrl = invoices.baseUrl](QWidget *context, const SearchResultItem &) {
        pushProductsPage(context, baseUrl);
    });
    openers.add(QStringLiteral("CUSTOMER"), [](QWidget *context, const SearchResultItem &item) {
        (void)showPartyLedgerSheet(context, Customer{item.id, item.title});
    });
    openers.add(QStringLiteral("BILL"), [invoices](QWidget *context, const SearchResultItem &item) {
        openInvoicePreview(context, {.billId = item.id}, invoices);
    });
    openers.add(QStringLiteral("QUOTATION"), [invoices](QWidget *context, const SearchResultItem &item) {
        openInvoicePreview(context, {.billId = item.id, .isQuotation = true}, invoices);
    });
    return openers;
}
