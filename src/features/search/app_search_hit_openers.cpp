/*
 * Binds four search hit types to the pages and sheets that show them, each opener working from the
 * widget it is handed and the shared session.
 */
#include "features/search/app_search_hit_openers.h"

#include "features/customers/party_ledger_sheet.h"
#include "features/invoice/invoice_preview_screen.h"
#include "features/products/products_screen.h"

SearchHitOpeners appSearchHitOpeners(const StoreSession &session)
{
    // Each opener keeps this pointer, so the session must outlive the returned openers.
    const StoreSession *store = &session;
    SearchHitOpeners openers;
    // The item is ignored: a product hit opens the products page as a whole, not the one product.
    openers.add(QStringLiteral("PRODUCT"), [store](QWidget *context, const SearchResultItem &) {
        pushProductsPage(context, *store);
    });
    openers.add(QStringLiteral("CUSTOMER"), [store](QWidget *context, const SearchResultItem &item) {
        (void)showPartyLedgerSheet(context, *store, Customer{item.id, item.title});
    });
    openers.add(QStringLiteral("BILL"), [store](QWidget *context, const SearchResultItem &item) {
        openInvoicePreview(context, *store, {.billId = item.id});
    });
    // A quotation's id travels in billId too; isQuotation is what tells it from a bill.
    openers.add(QStringLiteral("QUOTATION"), [store](QWidget *context, const SearchResultItem &item) {
        openInvoicePreview(context, *store, {.billId = item.id, .isQuotation = true});
    });
    return openers;
}
