#include "dev_backend/purchases/purchase_routes.h"

#include "dev_backend/server/page_window.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"

namespace devbackend {

namespace {

const RouteAccess purchaseAccess = RouteAccess::of("purchases");

void purchaseNotFound(RouteCall &call)
{
    call.refuse(404, "Purchase not found.");
}

void listPurchases(RouteCall &call)
{
    const std::optional<PageWindow> window = PageWindow::of(call, 50);
    if (!window)
        return;
    call.reply(200, PurchaseBook::pageOf(call.purchases().purchases, call.query("search").value_or(""), *window));
}

// The purchase the path names, as the family sends it.
std::optional<Json> currentPurchase(RouteCall &call)
{
    if (const Json *purchase = call.purchases().find(call.pathPart()))
        return call.purchaseReturns().purchaseWithNotes(*purchase);
    return std::nullopt;
}

void getPurchase(RouteCall &call)
{
    if (const std::optional<Json> purchase = currentPurchase(call))
        call.reply(200, *purchase);
    else
        purchaseNotFound(call);
}

void previewPurchase(RouteCall &call)
{
    const auto body = call.body();
    if (!body)
        return;
    try {
        Json figures = PurchaseBook::previewOf(body->value("items", Json()), call.catalog());
        figures.erase("items");
        call.reply(200, figures);
    } catch (const PurchaseRefused &refused) {
        call.refuse(422, refused.what());
    }
}

void createPurchase(RouteCall &call)
{
    const auto body = call.body();
    if (!body)
        return;
    const std::string now = call.now();
    const PurchaseReach reach = call.purchaseReach();
    try {
        Json record = call.purchases().priced(*body, reach, now);
        PurchaseBook::requireCash(record, reach.accounts);
        call.reply(201, call.purchaseReturns().purchaseWithNotes(call.purchases().add(std::move(record), reach, now)));
    } catch (const PurchaseRefused &refused) {
        call.refuse(422, refused.what());
    }
}

void updatePurchase(RouteCall &call)
{
    PurchaseBook &book = call.purchases();
    Json *old = book.find(call.pathPart());
    if (!old) {
        purchaseNotFound(call);
        return;
    }
    auto body = call.body();
    if (!body)
        return;
    const auto reason = body->find("reason");
    if (reason == body->end() || !reason->is_string() || trimSpaces(reason->get<std::string>()).empty()) {
        call.refuse(422, "Give a reason for the change.");
        return;
    }
    // What went back was priced on the purchase's lines as they are; an edit would unmatch them.
    if (call.purchaseReturns().hasReturns(call.pathPart())) {
        call.refuse(422, "This purchase has returns and can no longer be edited.");
        return;
    }
    // Payments left out of the body stay as they were, each with its id and date.
    if (!body->contains("payments"))
        (*body)["payments"] = (*old)["payments"];
    // An edit may move stock and money again: it needs room for a record, as a create does.
    if (!call.roomFor(1))
        return;
    const std::string now = call.now();
    const PurchaseReach reach = call.purchaseReach();
    try {
        Json record = book.priced(*body, reach, now, old);
        // The money the purchase paid before counts as back in its accounts.
        PurchaseBook::requireCash(record, reach.accounts, old);
        record["id"] = (*old)["id"];
        record["createdAt"] = (*old)["createdAt"];
        book.postChange(*old, &record, reach, now);
        *old = std::move(record);
    } catch (const PurchaseRefused &refused) {
        call.refuse(422, refused.what());
        return;
    }
    call.reply(200, call.purchaseReturns().purchaseWithNotes(*old));
}

void deletePurchase(RouteCall &call)
{
    PurchaseBook &book = call.purchases();
    Json *purchase = book.find(call.pathPart());
    if (!purchase) {
        purchaseNotFound(call);
        return;
    }
    if (trimSpaces(call.query("reason").value_or("")).empty()) {
        call.refuse(422, "Give a reason for deleting the purchase.");
        return;
    }
    if (call.purchaseReturns().hasReturns(call.pathPart())) {
        call.refuse(422, "This purchase has returns recorded against it.");
        return;
    }
    book.postChange(*purchase, nullptr, call.purchaseReach(), call.now());
    auto &purchases = book.purchases;
    purchases.erase(purchases.begin() + (purchase - purchases.data()));
    call.replyEmpty(204);
}

} // namespace

void registerPurchaseRoutes(RouteTable &routes)
{
    routes.get("/purchases", purchaseAccess, listPurchases);
    routes.post("/purchases/preview", purchaseAccess.changingNothing(), purchaseTexts(), previewPurchase);
    routes.post("/purchases", purchaseAccess, purchaseTexts(), createPurchase);
    routes.get(R"(/purchases/([^/]+))", purchaseAccess, getPurchase);
    routes.patch(R"(/purchases/([^/]+))", purchaseAccess, purchaseTexts(), updatePurchase, currentPurchase);
    routes.remove(R"(/purchases/([^/]+))", purchaseAccess, deletePurchase);
}

} // namespace devbackend
