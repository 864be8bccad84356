#include "features/search/search_hit_stand_ins.h"

#include "core/layout/titled_page.h"
#include "core/organization/organization_scope.h"
#include "features/customers/party_ledger_sheet.h"
#include "features/placeholder/section_stand_in.h"
#include "features/products/products_screen.h"
#include "platform/ui/navigator.h"

namespace {

void pushPreview(QWidget *context, const SearchResultItem &item, const QString &kind)
{
    auto *body = new SectionStandIn(QStringLiteral("The preview of %1 %2 will appear here.").arg(kind, item.title));
    (void)pushPage(context, new TitledPage(QStringLiteral("Invoice"), body));
}

} // namespace

SearchHitOpeners searchHitStandIns(QString baseUrl)
{
    SearchHitOpeners openers;
    openers.add(QStringLiteral("PRODUCT"), [baseUrl](QWidget *context, const SearchResultItem &) {
        pushProductsPage(context, baseUrl);
    });
    openers.add(QStringLiteral("CUSTOMER"), [](QWidget *context, const SearchResultItem &item) {
        (void)showPartyLedgerSheet(context, Customer{item.id, item.title});
    });
    openers.add(QStringLiteral("BILL"), [](QWidget *context, const SearchResultItem &item) {
        pushPreview(context, item, QStringLiteral("bill"));
    });
    openers.add(QStringLiteral("QUOTATION"), [](QWidget *context, const SearchResultItem &item) {
        pushPreview(context, item, QStringLiteral("quotation"));
    });
    return openers;
}
