#include "dev_backend/purchases/purchase_order_routes.h"

#include "dev_backend/server/page_window.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"

namespace devbackend {

namespace {

const RouteAccess purchaseOrderAccess = RouteAccess::of("purchases");

// The order named by the path, or null after answering 404.
Json *orderOf(RouteCall &call)
{
    Json *order = call.purchaseOrders().find(call.pathPart());
    if (!order)
        call.refuse(404, "Purchase order not found.");
    return order;
}

void listOrders(RouteCall &call)
{
    const std::optional<PageWindow> window = PageWindow::of(call, 50);
    if (!window)
        return;
    call.reply(200, PurchaseBook::pageOf(call.purchaseOrders().orders, call.query("search").value_or(""), *window));
}

void createOrder(RouteCall &call)
{
    const auto body = call.body();
    if (!body)
        return;
    try {
        call.reply(201, call.purchaseOrders().create(*body, call.purchases(), call.purchaseReach(), call.now()));
    } catch (const PurchaseRefused &refused) {
        call.refuse(422, refused.what());
    }
}

void convertOrder(RouteCall &call)
{
    Json *order = orderOf(call);
    if (!order)
        return;
    try {
        call.reply(201, call.purchaseOrders().convert(*order, call.purchases(), call.purchaseReach(), call.now()));
    } catch (const PurchaseOrderConflict &conflict) {
        call.refuse(409, conflict.what());
    } catch (const PurchaseRefused &refused) {
        call.refuse(422, refused.what());
    }
}

void deleteOrder(RouteCall &call)
{
    Json *order = orderOf(call);
    if (!order)
        return;
    // The purchase made of it stands on its own; the order stays as its record.
    if ((*order)["convertedToPurchaseId"].is_string()) {
        call.refuse(409, "This purchase order has already been converted.");
        return;
    }
    auto &orders = call.purchaseOrders().orders;
    orders.erase(orders.begin() + (order - orders.data()));
    call.replyEmpty(204);
}

} // namespace

void registerPurchaseOrderRoutes(RouteTable &routes)
{
    routes.get("/purchase-orders", purchaseOrderAccess, listOrders);
    routes.post("/purchase-orders", purchaseOrderAccess, purchaseTexts(), createOrder);
    routes.post(R"(/purchase-orders/([^/]+)/convert)", purchaseOrderAccess, purchaseTexts(), convertOrder);
    routes.remove(R"(/purchase-orders/([^/]+))", purchaseOrderAccess, deleteOrder);
}

} // namespace devbackend
