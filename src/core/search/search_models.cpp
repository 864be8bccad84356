#include "core/search/search_models.h"

#include "core/api/type_error.h"

namespace {

QList<SearchResultItem> itemsOf(const Json &json, std::string_view key)
{
    QList<SearchResultItem> items;
    for (const Json &item : jsonArray(json, key)) {
        if (!item.is_object())
            throw TypeError(QStringLiteral("%1 must hold objects").arg(QString::fromUtf8(key.data(), qsizetype(key.size()))));
        items.append(SearchResultItem::fromJson(item));
    }
    return items;
}

} // namespace

SearchResultItem SearchResultItem::fromJson(const Json &json)
{
    SearchResultItem item;
    item.type = jsonString(json, "type");
    item.id = jsonString(json, "id");
    item.title = jsonString(json, "title");
    item.subtitle = jsonOptionalString(json, "subtitle");
    return item;
}

bool SearchResults::isOpenTo(const PermissionMap &permissions)
{
    for (PermissionModule module :
         {PermissionModule::Products, PermissionModule::Customers, PermissionModule::Billing, PermissionModule::Quotations}) {
        if (permissions.canView(module))
            return true;
    }
    return false;
}

bool SearchResults::isEmpty() const
{
    return products.isEmpty() && customers.isEmpty() && bills.isEmpty() && quotations.isEmpty();
}

SearchResults SearchResults::fromJson(const Json &json)
{
    SearchResults results;
    results.products = itemsOf(json, "products");
    results.customers = itemsOf(json, "customers");
    results.bills = itemsOf(json, "bills");
    results.quotations = itemsOf(json, "quotations");
    return results;
}
