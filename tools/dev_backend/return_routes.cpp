#include "return_routes.h"

#include "dev_backend.h"
#include "http_util.h"
#include "store_access.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <variant>

namespace devbackend {

namespace {

const char *const refusal = "You do not have permission to record sale returns.";

// A quantity as the client writes it: the shortest form with a fractional part ("1.0", "2.5").
std::string quantityText(double value)
{
    char text[32];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    std::string out = text;
    if (out.find_first_of(".e") == std::string::npos)
        out += ".0";
    return out;
}

void listReturns(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    const auto organizationId = memberStore(backend, req, res, "billing", false, refusal);
    if (!organizationId)
        return;
    const auto &returns = backend.store().returnBooks[*organizationId].returns;
    std::vector<const Json *> ordered;
    for (const ReturnBook::Return &r : returns)
        ordered.push_back(&r.record);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Json *a, const Json *b) {
        return (*a)["createdAt"].get<std::string>() > (*b)["createdAt"].get<std::string>();
    });
    Json list = Json::array();
    for (const Json *record : ordered)
        list.push_back(*record);
    sendJson(res, 200, list);
}

// The checked lines of a return body, or the text to refuse it with.
std::variant<std::vector<ReturnBook::Line>, std::string> returnLines(const Json &body, const Json &bill,
                                                                    const ReturnBook &book)
{
    const auto items = body.find("items");
    if (items == body.end() || !items->is_array() || items->empty())
        return std::string("Add at least one item to return.");
    std::vector<ReturnBook::Line> lines;
    for (const Json &item : *items) {
        const Json id = item.is_object() ? item.value("billItemId", Json(nullptr)) : Json(nullptr);
        const Json *billItem = nullptr;
        for (const Json &line : bill["items"]) {
            if (line["id"] == id)
                billItem = &line;
        }
        if (!billItem)
            return std::string("This item is not on the bill.");
        const Json quantity = item.value("quantity", Json(nullptr));
        if (!quantity.is_number() || quantity.get<double>() <= 0)
            return std::string("Quantity must be greater than 0.");
        double left = (*billItem)["quantity"].get<double>() - book.returnedOf(id.get<std::string>());
        for (const auto &[earlier, q] : lines) {
            if (earlier == billItem)
                left -= q;
        }
        if (quantity.get<double>() > left + 1e-9)
            return "Cannot return more than " + quantityText(std::max(left, 0.0)) + " of "
                   + (*billItem)["productName"].get<std::string>() + ".";
        lines.emplace_back(billItem, quantity.get<double>());
    }
    return lines;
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
    auto lines = returnLines(*body, bill, book);
    if (const auto *error = std::get_if<std::string>(&lines)) {
        sendError(res, 422, *error);
        return;
    }
    const Json reason = body->value("reason", Json(nullptr));
    if (!reason.is_string() || trimSpaces(reason.get<std::string>()).empty()) {
        sendError(res, 422, "A reason is required.");
        return;
    }
    const Json method = body->value("refundMethod", Json(nullptr));
    std::optional<std::string> accountId;
    AccountBook &accounts = store.accountBooks[*organizationId];
    if (method == "ACCOUNT") {
        const Json account = body->value("accountId", Json(nullptr));
        if (!account.is_string() || !accounts.account(account.get<std::string>())) {
            sendError(res, 422, "Pick an account to refund to.");
            return;
        }
        accountId = account.get<std::string>();
    } else if (method == "CREDIT_NOTE") {
        if (!bill["customerId"].is_string()) {
            sendError(res, 422, "Store credit needs a customer on the bill.");
            return;
        }
    } else {
        sendError(res, 422, "Refund method must be ACCOUNT or CREDIT_NOTE.");
        return;
    }
    const ReturnBook::Return &made =
        book.record(bill, std::get<std::vector<ReturnBook::Line>>(lines), trimSpaces(reason.get<std::string>()),
                    method.get<std::string>(), accountId,
                    {store.catalogs[*organizationId], accounts, store.customerBooks[*organizationId]},
                    isoInstant(backend.now()));
    sendJson(res, 201, made.record);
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
