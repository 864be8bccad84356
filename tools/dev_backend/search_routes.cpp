#include "search_routes.h"

#include "dev_backend.h"
#include "http_util.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace devbackend {

namespace {

struct Hit {
    const char *id;
    const char *title;
    const char *subtitle; // null: none
};

struct Fixture {
    std::vector<Hit> customers;
    std::vector<Hit> bills;
    std::vector<Hit> quotations;
};

// Customers and documents: the same small shop for every store; ids carry the store so hits
// differ between stores.
const Fixture &fixture()
{
    static const Fixture f{
        {{"cus_1", "Salt & Spice Traders", "9822000001"},
         {"cus_2", "Ravi Kumar", "9822000002"},
         {"cus_3", "Meena Stores", nullptr}},
        {{"bil_1", "INV-0007", "Salt & Spice Traders"},
         {"bil_2", "INV-0008", "Ravi Kumar"}},
        {{"qot_1", "QT-0003", "Salt & Spice Traders"},
         {"qot_2", "QT-0004", "Meena Stores"}},
    };
    return f;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The store's own products whose name or SKU holds the query, by name, SKU as the subtitle.
Json productMatches(const CatalogStore *catalog, const std::string &query)
{
    Json list = Json::array();
    if (!catalog)
        return list;
    std::vector<const CatalogStore::Product *> found;
    for (const auto &p : catalog->products) {
        if (lower(p.name).find(query) != std::string::npos || (p.sku && lower(*p.sku).find(query) != std::string::npos))
            found.push_back(&p);
    }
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

Json matches(const std::vector<Hit> &hits, const char *type, const std::string &storeId, const std::string &query)
{
    Json list = Json::array();
    for (const Hit &hit : hits) {
        const std::string haystack = lower(std::string(hit.title) + " " + (hit.subtitle ? hit.subtitle : ""));
        if (haystack.find(query) == std::string::npos)
            continue;
        list.push_back(Json{{"type", type},
                            {"id", storeId + "_" + hit.id},
                            {"title", hit.title},
                            {"subtitle", hit.subtitle ? Json(hit.subtitle) : Json(nullptr)}});
        if (list.size() == 10)
            break;
    }
    return list;
}

// The value of key in the raw query, decoded as a form value ("+" is a space). httplib's own
// parameters keep a "+" as it is.
std::string formValue(const httplib::Request &req, const std::string &key)
{
    const std::size_t mark = req.target.find('?');
    if (mark == std::string::npos)
        return {};
    std::string_view query(req.target);
    query.remove_prefix(mark + 1);
    while (!query.empty()) {
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        const std::size_t equals = pair.find('=');
        if (pair.substr(0, equals) == key)
            return equals == std::string_view::npos ? std::string()
                                                    : httplib::detail::decode_url(std::string(pair.substr(equals + 1)), true);
        query.remove_prefix(std::min(end + 1, query.size()));
    }
    return {};
}

} // namespace

void registerSearchRoutes(httplib::Server &server, DevBackend &backend)
{
    server.Get("/search", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const auto session = backend.authenticate(req, res);
        if (!session)
            return;
        if (session->organizationId.empty()) {
            sendError(res, 403, "Select a store first");
            return;
        }
        const std::string q = formValue(req, "q");
        if (q.find_first_not_of(" \t") == std::string::npos) {
            sendError(res, 400, "q is required");
            return;
        }
        if (q == "!500") {
            sendError(res, 500, "Search is unavailable right now.");
            return;
        }
        const std::string query = lower(q);
        const std::string &store = session->organizationId;
        const Fixture &f = fixture();
        const auto catalog = backend.store().catalogs.find(store);
        const CatalogStore *products = catalog == backend.store().catalogs.end() ? nullptr : &catalog->second;
        sendJson(res, 200,
                 Json{{"products", productMatches(products, query)},
                      {"customers", matches(f.customers, "CUSTOMER", store, query)},
                      {"bills", matches(f.bills, "BILL", store, query)},
                      {"quotations", matches(f.quotations, "QUOTATION", store, query)}});
    });
}

} // namespace devbackend
