#include "purchase_order_routes.h"

#include "dev_backend.h"
#include "http_util.h"
#include "purchase_order_book.h"
#include "store_access.h"

#include <httplib.h>

#include <algorithm>

namespace devbackend {

namespace {

const std::string orderRefusal = "You do not have permission to change purchases.";

struct OrderReach {
    PurchaseOrderBook &orders;
    PurchaseBook &purchases;
    PurchaseReach store;
};

// The orders and what they touch of the request's store, or nothing after answering 401/403.
// Hold the mutex.
std::optional<OrderReach> orderReach(DevBackend &backend, const httplib::Request &req, httplib::Response &res, bool change)
{
    const std::optional<std::string> organizationId = memberStore(backend, req, res, "purchases", change, orderRefusal);
    if (!organizationId)
        return std::nullopt;
    DemoStore &store = backend.store();
    return OrderReach{store.purchaseOrderBooks[*organizationId],
                 store.purchaseBooks[*organizationId],
                 {store.catalogs[*organizationId], store.supplierBooks[*organizationId],
                  store.accountBooks[*organizationId]}};
}

// The order named by the path, or nothing after answering 404.
Json *orderOf(OrderReach &r, const httplib::Request &req, httplib::Response &res)
{
    Json *order = r.orders.find(req.matches[1]);
    if (!order)
        sendError(res, 404, "Purchase order not found.");
    return order;
}

void listOrders(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    const auto r = orderReach(backend, req, res, false);
    if (!r)
        return;
    sendJson(res, 200, PurchaseBook::pageOf(r->orders.orders, formValue(req, "search").value_or("")));
}

void createOrder(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    auto r = orderReach(backend, req, res, true);
    if (!r)
        return;
    const auto body = objectBody(req, res);
    if (!body)
        return;
    try {
        sendJson(res, 201, r->orders.create(*body, r->purchases, r->store, isoInstant(backend.now())));
    } catch (const PurchaseRefused &refused) {
        sendError(res, 422, refused.what());
    }
}

void convertOrder(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    auto r = orderReach(backend, req, res, true);
    if (!r)
        return;
    Json *order = orderOf(*r, req, res);
    if (!order)
        return;
    try {
        sendJson(res, 201, r->orders.convert(*order, r->purchases, r->store, isoInstant(backend.now())));
    } catch (const PurchaseOrderConflict &conflict) {
        sendError(res, 409, conflict.what());
    } catch (const PurchaseRefused &refused) {
        sendError(res, 422, refused.what());
    }
}

void deleteOrder(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    auto r = orderReach(backend, req, res, true);
    if (!r)
        return;
    Json *order = orderOf(*r, req, res);
    if (!order)
        return;
    // The purchase made of it stands on its own; the order stays as its record.
    if ((*order)["convertedToPurchaseId"].is_string()) {
        sendError(res, 409, "This purchase order has already been converted.");
        return;
    }
    auto &orders = r->orders.orders;
    orders.erase(orders.begin() + (order - orders.data()));
    res.status = 204;
}

} // namespace

void registerPurchaseOrderRoutes(httplib::Server &server, DevBackend &backend)
{
    using Handler = void (*)(DevBackend &, const httplib::Request &, httplib::Response &);
    const auto bind = [&backend](Handler handler) {
        return [&backend, handler](const httplib::Request &req, httplib::Response &res) { handler(backend, req, res); };
    };
    server.Get("/purchase-orders", bind(listOrders));
    server.Post("/purchase-orders", bind(createOrder));
    server.Post(R"(/purchase-orders/([^/]+)/convert)", bind(convertOrder));
    server.Delete(R"(/purchase-orders/([^/]+))", bind(deleteOrder));
}

} // namespace devbackend
