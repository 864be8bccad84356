/*
 * Fills the same hit types with simple places: products and customers get a page or sheet holding
 * a line of text, while bills and quotations open the invoice preview. The invoice services are
 * captured by value in the two preview openers, so these keep their own copy after this function
 * returns.
 */
#include "features/search/search_hit_stand_ins.h"

#include "core/layout/titled_page.h"
#include "core/organization/organization_scope.h"
#include "features/placeholder/section_stand_in.h"
#include "platform/ui/navigator.h"

SearchHitOpeners searchHitStandIns(InvoicePreviewServices invoices)
{
    SearchHitOpeners openers;
    openers.add(QStringLiteral("PRODUCT"), [](QWidget *context, const SearchResultItem &) {
        // Pages stand beside the shell, so the list reads the store through a scope of its own.
        OrganizationController &controller = OrganizationScope::of(context);
        // The text widget is wrapped in a new scope around the controller found from context, and
        // that scope becomes the page's content.
        auto *body = new SectionStandIn(QStringLiteral("The products list will appear here."));
        auto *page = new TitledPage(QStringLiteral("Products"), new OrganizationScope(controller, body));
        (void)pushPage(context, page);
    });
    openers.add(QStringLiteral("CUSTOMER"), [](QWidget *context, const SearchResultItem &item) {
        // The customer's name comes from the hit's title, so nothing has to be loaded.
        auto *sheet = new SectionStandIn(QStringLiteral("The ledger of %1 will appear here.").arg(item.title));
        sheet->setObjectName(QStringLiteral("customerLedgerStandIn"));
        (void)showAppBottomSheet(context, sheet);
    });
    openers.add(QStringLiteral("BILL"), [invoices](QWidget *context, const SearchResultItem &item) {
        openInvoicePreview(context, {.billId = item.id}, invoices);
    });
    // Differs from a bill only by the isQuotation flag; the id goes in the same field.
    openers.add(QStringLiteral("QUOTATION"), [invoices](QWidget *context, const SearchResultItem &item) {
        openInvoicePreview(context, {.billId = item.id, .isQuotation = true}, invoices);
    });
    return openers;
}
