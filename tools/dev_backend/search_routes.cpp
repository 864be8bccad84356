#include "search_routes.h"

#include "dev_backend.h"
#include "http_util.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace devbackend {

namespace {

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
        const auto catalog = backend.store().catalogs.find(store);
        const CatalogStore *products = catalog == backend.store().catalogs.end() ? nullptr : &catalog->second;
        sendJson(res, 200,
                 Json{{"products", productMatches(products, query)},
                      {"customers", customerMatches(backend.store().customerBooks[store], query)},
                      {"bills", documentMatches(backend.store().billBooks[store], "bills", "BILL", query)},
                      {"quotations", documentMatches(backend.store().billBooks[store], "quotations", "QUOTATION", query)}});
    });
}

} // namespace devbackend
