#include "purchase_return_routes.h"

#include "dev_backend.h"
#include "http_util.h"
#include "return_lines.h"
#include "store_access.h"

#include <httplib.h>

#include <variant>

namespace devbackend {

namespace {

const char *const returnRefusal = "You do not have permission to change purchases.";

void listPurchaseReturns(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    const auto organizationId = memberStore(backend, req, res, "purchases", false, returnRefusal);
    if (!organizationId)
        return;
    std::vector<const Json *> records;
    for (const Json &record : backend.store().purchaseReturnBooks[*organizationId].returns)
        records.push_back(&record);
    sendJson(res, 200, newestFirst(std::move(records)));
}

void createPurchaseReturn(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    const auto organizationId = memberStore(backend, req, res, "purchases", true, returnRefusal);
    if (!organizationId)
        return;
    const auto body = objectBody(req, res);
    if (!body)
        return;
    DemoStore &store = backend.store();
    const Json purchaseId = body->value("purchaseId", Json(nullptr));
    const Json *purchase =
        purchaseId.is_string() ? store.purchaseBooks[*organizationId].find(purchaseId.get<std::string>()) : nullptr;
    if (!purchase) {
        sendError(res, 404, "Purchase not found.");
        return;
    }
    PurchaseReturnBook &book = store.purchaseReturnBooks[*organizationId];
    AccountBook &accounts = store.accountBooks[*organizationId];
    const ReturnRules rules{"purchaseItemId", "This item is not on the purchase.", "DEBIT_NOTE",
                            "Pick an account to refund from.",
                            [&book](const std::string &lineId) { return book.returnedOf(lineId); }};
    auto checked = checkedReturn(*body, *purchase, accounts, rules);
    if (const auto *error = std::get_if<std::string>(&checked)) {
        sendError(res, 422, *error);
        return;
    }
    const CheckedReturn &made = std::get<CheckedReturn>(checked);
    PurchaseReturnBook::Books books{store.catalogs[*organizationId], accounts};
    sendJson(res, 201,
             book.record(*purchase, made.lines, made.reason, made.method, made.accountId, &books,
                         isoInstant(backend.now())));
}

} // namespace

void registerPurchaseReturnRoutes(httplib::Server &server, DevBackend &backend)
{
    server.Get("/purchase-returns", [&backend](const httplib::Request &req, httplib::Response &res) {
        listPurchaseReturns(backend, req, res);
    });
    server.Post("/purchase-returns", [&backend](const httplib::Request &req, httplib::Response &res) {
        createPurchaseReturn(backend, req, res);
    });
}

} // namespace devbackend
