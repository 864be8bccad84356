#include "search_routes.h"

#include "dev_backend.h"
#include "http_util.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace devbackend {

namespace {

struct Hit {
    const char *id;
    const char *title;
    const char *subtitle; // null: none
};

struct Fixture {
    std::vector<Hit> products;
    std::vector<Hit> bills;
    std::vector<Hit> quotations;
};

// The same small shop for every store; ids carry the store so hits differ between stores.
// Customers are the store's own.
const Fixture &fixture()
{
    static const Fixture f{
        {{"prd_1", "Tata Salt 1kg", "SKU SALT-1KG"},
         {"prd_2", "Rock Salt 500g", "SKU SALT-RK"},
         {"prd_3", "Basmati Rice 5kg", "SKU RICE-5"},
         {"prd_4", "Tea Cup Set", nullptr},
         {"prd_5", "Assam Tea 250g", "SKU TEA-250"}},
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

// The store's customers whose name or phone holds the query, in name order, ten at most.
Json customerMatches(const CustomerBook &book, const std::string &query)
{
    std::vector<const CustomerBook::Customer *> found;
    for (const auto &c : book.customers) {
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
        const std::string q = formQueryValue(req, "q");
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
        sendJson(res, 200,
                 Json{{"products", matches(f.products, "PRODUCT", store, query)},
                      {"customers", customerMatches(backend.store().customerBooks[store], query)},
                      {"bills", matches(f.bills, "BILL", store, query)},
                      {"quotations", matches(f.quotations, "QUOTATION", store, query)}});
    });
}

} // namespace devbackend
