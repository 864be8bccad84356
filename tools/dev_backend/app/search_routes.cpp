/*
 * Answers one search text with four groups of hits from the caller's store: products, customers,
 * bills and quotations. The search handler lowercases the text once and passes it to one function
 * per group, which lowercases the stored text and looks for the query anywhere inside it. Each
 * group holds at most ten hits in the same four-member shape, and a group the member may not view
 * stays empty, so the answer always has all four keys.
 */
#include "dev_backend/app/search_routes.h"

#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"

#include <algorithm>
#include <cctype>

namespace devbackend {

namespace {

std::string lower(std::string text)
{
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which bytes of non-ASCII text can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The store's own products whose name or SKU holds the query, by name, SKU as the subtitle.
Json productMatches(const CatalogStore *catalog, const std::string &query)
{
    Json list = Json::array();
    // A store without a catalogue gives a null pointer here and simply has no hits.
    if (!catalog)
        return list;
    std::vector<const CatalogStore::Product *> found;
    for (const auto &p : catalog->products) {
        // The query must already be in lower case, as it is compared with lowercased text. The
        // same goes for the other two match functions.
        if (lower(p.name).find(query) != std::string::npos || (p.sku && lower(*p.sku).find(query) != std::string::npos))
            found.push_back(&p);
    }
    // Sorted before the cut at ten, so the hits kept are the first by name and not the first
    // stored. Equal names stay in catalogue order.
    std::stable_sort(found.begin(), found.end(), [](const auto *a, const auto *b) { return lower(a->name) < lower(b->name); });
    for (const auto *p : found) {
        list.push_back(Json{{"type", "PRODUCT"},
                            {"id", p->id},
                            {"title", p->name},
                            {"subtitle", p->sku ? Json("SKU " + *p->sku) : Json(nullptr)}});
        if (list.size() == 10)
            break;
    }
    return list;
}

// The store's customers whose name or phone holds the query, in name order, ten at most.
Json customerMatches(const CustomerBook &book, const std::string &query)
{
    std::vector<const CustomerBook::Customer *> found;
    for (const auto &c : book.customers) {
        // Name and phone are joined by a space, so one query can span both: "shop 98" finds
        // "Corner Shop" with a phone starting 98.
        if (lower(c.name + " " + c.phone.value_or("")).find(query) != std::string::npos)
            found.push_back(&c);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto *a, const auto *b) { return lower(a->name) < lower(b->name); });
    Json list = Json::array();
    for (std::size_t i = 0; i < found.size() && i < 10; ++i) {
        list.push_back(Json{{"type", "CUSTOMER"},
                            {"id", found[i]->id},
                            {"title", found[i]->name},
                            {"subtitle", found[i]->phone ? Json(*found[i]->phone) : Json(nullptr)}});
    }
    return list;
}

// Bills and quotations of the store by number or customer name, the latest first; the ids are
// the documents' own, so a hit opens its invoice.
Json documentMatches(const BillStore &book, const std::string &family, const char *type, const std::string &query)
{
    Json list = Json::array();
    // Walking from the back gives the latest documents first without a sort. The limit counts
    // hits, so documents of the other family or without a match do not use it up.
    for (auto it = book.documents.rbegin(); it != book.documents.rend() && list.size() < 10; ++it) {
        if (it->family != family)
            continue;
        const Json &record = it->record;
        // A customer name that is not text, such as null, counts as empty: the document can still
        // be found by its number and its subtitle is null. Both keys must exist in the record,
        // since operator[] on a const Json does not handle a missing one.
        const std::string name = record["customerName"].is_string() ? record["customerName"].get<std::string>() : "";
        if (lower(record["invoiceNumber"].get<std::string>() + " " + name).find(query) == std::string::npos)
            continue;
        list.push_back(Json{{"type", type},
                            {"id", record["id"]},
                            {"title", record["invoiceNumber"]},
                            {"subtitle", name.empty() ? Json(nullptr) : Json(name)}});
    }
    return list;
}

void search(RouteCall &call)
{
    const std::string q = call.query("q").value_or(std::string());
    // Refuses a missing, empty or blank query, since an empty text would match everything. Other
    // queries are not trimmed, so outer spaces take part in the match.
    if (q.find_first_not_of(" \t") == std::string::npos) {
        call.refuse(400, "q is required");
        return;
    }
    // This exact text is answered with a 500 before any data is read, so it cannot be searched
    // for.
    if (q == "!500") {
        call.refuse(500, "Search is unavailable right now.");
        return;
    }
    const std::string query = lower(q);
    DemoStore &store = call.store();
    const std::string &organizationId = call.organizationId();
    const CatalogStore *products = store.catalogs.find(organizationId);
    // Each group only for a member who may see its module; the others answer empty.
    const auto shown = [&call](const char *module, const auto &matches) {
        // The matching is passed in as a function, so the store's records are not scanned for a
        // group the member may not view.
        return call.mayView(module) ? matches() : Json::array();
    };
    call.reply(200, Json{{"products", shown("products", [&] { return productMatches(products, query); })},
                         {"customers",
                          shown("customers", [&] { return customerMatches(store.customerBooks[organizationId], query); })},
                         {"bills", shown("billing", [&] {
                              return documentMatches(store.billBooks[organizationId], "bills", "BILL", query);
                          })},
                         {"quotations", shown("quotations", [&] {
                              return documentMatches(store.billBooks[organizationId], "quotations", "QUOTATION", query);
                          })}});
}

} // namespace

void registerSearchRoutes(RouteTable &routes)
{
    // These are the same module names that the handler checks group by group, so a new group has
    // to be added in both places.
    routes.get("/search",
               RouteAccess::gathering({"products", "customers", "billing", "quotations"},
                                      "You do not have permission to search this store."),
               search);
}

} // namespace devbackend
