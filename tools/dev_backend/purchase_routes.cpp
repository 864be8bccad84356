#include "purchase_routes.h"

#include "dev_backend.h"
#include "http_util.h"
#include "store_access.h"

#include <httplib.h>

#include <algorithm>

namespace devbackend {

namespace {

const std::string refusal = "You do not have permission to change purchases.";

struct Reach {
    PurchaseBook &book;
    PurchaseReach store;
    const PurchaseReturnBook &returns;
};

// The purchases and what they touch of the request's store, or nothing after answering 401/403.
// Hold the mutex.
std::optional<Reach> reach(DevBackend &backend, const httplib::Request &req, httplib::Response &res, bool change)
{
    const std::optional<std::string> organizationId = memberStore(backend, req, res, "purchases", change, refusal);
    if (!organizationId)
        return std::nullopt;
    DemoStore &store = backend.store();
    return Reach{store.purchaseBooks[*organizationId],
                 {store.catalogs[*organizationId], store.supplierBooks[*organizationId],
                  store.accountBooks[*organizationId]},
                 store.purchaseReturnBooks[*organizationId]};
}

void purchaseNotFound(httplib::Response &res)
{
    sendError(res, 404, "Purchase not found.");
}

void listPurchases(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    const auto r = reach(backend, req, res, false);
    if (!r)
        return;
    sendJson(res, 200, PurchaseBook::pageOf(r->book.purchases, formValue(req, "search").value_or("")));
}

void getPurchase(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    const auto r = reach(backend, req, res, false);
    if (!r)
        return;
    if (const Json *purchase = r->book.find(req.matches[1]))
        sendJson(res, 200, *purchase);
    else
        purchaseNotFound(res);
}

void previewPurchase(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    const auto r = reach(backend, req, res, false);
    if (!r)
        return;
    const auto body = objectBody(req, res);
    if (!body)
        return;
    try {
        Json figures = PurchaseBook::previewOf(body->value("items", Json()), r->store.catalog);
        figures.erase("items");
        sendJson(res, 200, figures);
    } catch (const PurchaseRefused &refused) {
        sendError(res, 422, refused.what());
    }
}

void createPurchase(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    const auto r = reach(backend, req, res, true);
    if (!r)
        return;
    const auto body = objectBody(req, res);
    if (!body)
        return;
    const std::string now = isoInstant(backend.now());
    try {
        Json record = r->book.priced(*body, r->store, now);
        sendJson(res, 201, r->book.add(std::move(record), r->store, now));
    } catch (const PurchaseRefused &refused) {
        sendError(res, 422, refused.what());
    }
}

void updatePurchase(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    const auto r = reach(backend, req, res, true);
    if (!r)
        return;
    Json *old = r->book.find(req.matches[1]);
    if (!old) {
        purchaseNotFound(res);
        return;
    }
    auto body = objectBody(req, res);
    if (!body)
        return;
    const auto reason = body->find("reason");
    if (reason == body->end() || !reason->is_string() || trimSpaces(reason->get<std::string>()).empty()) {
        sendError(res, 422, "Give a reason for the change.");
        return;
    }
    // Payments left out of the body stay as they were.
    if (!body->contains("payments")) {
        Json kept = Json::array();
        for (const Json &payment : (*old)["payments"])
            kept.push_back(Json{{"accountId", payment["accountId"]}, {"amount", payment["amount"]}});
        (*body)["payments"] = kept;
    }
    const std::string now = isoInstant(backend.now());
    // Taken back first, so the checks see the stock and money as if it had never been saved.
    r->book.apply(*old, r->store, -1, now);
    try {
        Json record = r->book.priced(*body, r->store, now);
        record["id"] = (*old)["id"];
        record["createdAt"] = (*old)["createdAt"];
        *old = std::move(record);
    } catch (const PurchaseRefused &refused) {
        r->book.apply(*old, r->store, +1, now);
        sendError(res, 422, refused.what());
        return;
    }
    r->book.apply(*old, r->store, +1, now);
    sendJson(res, 200, *old);
}

void deletePurchase(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    const auto r = reach(backend, req, res, true);
    if (!r)
        return;
    Json *purchase = r->book.find(req.matches[1]);
    if (!purchase) {
        purchaseNotFound(res);
        return;
    }
    if (trimSpaces(formValue(req, "reason").value_or("")).empty()) {
        sendError(res, 422, "Give a reason for deleting the purchase.");
        return;
    }
    if (r->returns.hasReturns(req.matches[1])) {
        sendError(res, 422, "This purchase has returns recorded against it.");
        return;
    }
    r->book.apply(*purchase, r->store, -1, isoInstant(backend.now()));
    auto &purchases = r->book.purchases;
    purchases.erase(purchases.begin() + (purchase - purchases.data()));
    res.status = 204;
}

} // namespace

void registerPurchaseRoutes(httplib::Server &server, DevBackend &backend)
{
    using Handler = void (*)(DevBackend &, const httplib::Request &, httplib::Response &);
    const auto bind = [&backend](Handler handler) {
        return [&backend, handler](const httplib::Request &req, httplib::Response &res) { handler(backend, req, res); };
    };
    server.Get("/purchases", bind(listPurchases));
    server.Post("/purchases/preview", bind(previewPurchase));
    server.Post("/purchases", bind(createPurchase));
    server.Get(R"(/purchases/([^/]+))", bind(getPurchase));
    server.Patch(R"(/purchases/([^/]+))", bind(updatePurchase));
    server.Delete(R"(/purchases/([^/]+))", bind(deletePurchase));
}

} // namespace devbackend
