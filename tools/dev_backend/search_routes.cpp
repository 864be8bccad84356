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
    std::vector<Hit> customers;
};

// The same small shop for every store; ids carry the store so hits differ between stores.
const Fixture &fixture()
{
    static const Fixture f{
        {{"prd_1", "Tata Salt 1kg", "SKU SALT-1KG"},
         {"prd_2", "Rock Salt 500g", "SKU SALT-RK"},
         {"prd_3", "Basmati Rice 5kg", "SKU RICE-5"},
         {"prd_4", "Tea Cup Set", nullptr},
         {"prd_5", "Assam Tea 250g", "SKU TEA-250"}},
        {{"cus_1", "Salt & Spice Traders", "9822000001"},
         {"cus_2", "Ravi Kumar", "9822000002"},
         {"cus_3", "Meena Stores", nullptr}},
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

// Bills and quotations of the store by number or customer name, the latest first; the ids are
// the documents' own, so a hit opens its invoice.
Json documentMatches(const BillStore &book, const std::string &family, const char *type, const std::string &query)
{
    Json list = Json::array();
    for (auto it = book.documents.rbegin(); it != book.documents.rend() && list.size() < 10; ++it) {
        if (it->family != family)
            continue;
        const Json &record = it->record;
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
        const std::string q = formValue(req, "q").value_or(std::string());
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
                      {"customers", matches(f.customers, "CUSTOMER", store, query)},
                      {"bills", documentMatches(backend.store().billBooks[store], "bills", "BILL", query)},
                      {"quotations", documentMatches(backend.store().billBooks[store], "quotations", "QUOTATION", query)}});
    });
}

} // namespace devbackend
