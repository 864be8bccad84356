#include "return_routes.h"

#include "dev_backend.h"
#include "http_util.h"
#include "return_lines.h"
#include "store_access.h"

#include <httplib.h>

#include <variant>

namespace devbackend {

namespace {

const char *const refusal = "You do not have permission to record sale returns.";

void listReturns(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    const auto organizationId = memberStore(backend, req, res, "billing", false, refusal);
    if (!organizationId)
        return;
    std::vector<const Json *> records;
    for (const ReturnBook::Return &r : backend.store().returnBooks[*organizationId].returns)
        records.push_back(&r.record);
    sendJson(res, 200, newestFirst(std::move(records)));
}

void createReturn(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    const auto organizationId = memberStore(backend, req, res, "billing", true, refusal);
    if (!organizationId)
        return;
    const auto body = objectBody(req, res);
    if (!body)
        return;
    DemoStore &store = backend.store();
    const Json billId = body->value("billId", Json(nullptr));
    const BillStore::Document *document =
        billId.is_string() ? store.billsOf(*organizationId).find("bills", billId.get<std::string>()) : nullptr;
    if (!document) {
        sendError(res, 404, "Bill not found.");
        return;
    }
    const Json &bill = document->record;
    ReturnBook &book = store.returnBooks[*organizationId];
    AccountBook &accounts = store.accountBooks[*organizationId];
    const ReturnRules rules{"billItemId", "This item is not on the bill.", "CREDIT_NOTE", "Pick an account to refund to.",
                            [&book](const std::string &lineId) { return book.returnedOf(lineId); }};
    auto checked = checkedReturn(*body, bill, accounts, rules);
    if (const auto *error = std::get_if<std::string>(&checked)) {
        sendError(res, 422, *error);
        return;
    }
    const CheckedReturn &made = std::get<CheckedReturn>(checked);
    if (made.method == "CREDIT_NOTE" && !bill["customerId"].is_string()) {
        sendError(res, 422, "Store credit needs a customer on the bill.");
        return;
    }
    const ReturnBook::Return &recorded =
        book.record(bill, made.lines, made.reason, made.method, made.accountId,
                    {store.catalogs[*organizationId], accounts, store.customerBooks[*organizationId]},
                    isoInstant(backend.now()));
    sendJson(res, 201, recorded.record);
}

} // namespace

void registerReturnRoutes(httplib::Server &server, DevBackend &backend)
{
    server.Get("/returns",
               [&backend](const httplib::Request &req, httplib::Response &res) { listReturns(backend, req, res); });
    server.Post("/returns",
                [&backend](const httplib::Request &req, httplib::Response &res) { createReturn(backend, req, res); });
}

} // namespace devbackend
