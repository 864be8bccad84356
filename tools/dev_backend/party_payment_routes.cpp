#include "party_payment_routes.h"

#include "dev_backend.h"
#include "http_util.h"
#include "store_access.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>

namespace devbackend {

namespace {

constexpr std::size_t paymentPageSize = 50;
const std::string paymentRefusal = "You do not have permission to record this payment.";

struct Direction {
    std::string path;      // "/payments-in"
    std::string word;      // "IN"
    std::string module;    // whose manage rights allow recording
    std::string movement;  // the account movement's type
    std::string idPrefix;
};

Json paymentJson(const PartyPaymentBook::Payment &p)
{
    return Json{
        {"id", p.id},
        {"direction", p.direction},
        {"accountId", p.accountId},
        {"customerId", optionalText(p.customerId)},
        {"supplierId", optionalText(p.supplierId)},
        {"partyName", p.partyName},
        {"amount", p.amount},
        {"note", optionalText(p.note)},
        {"paymentDate", p.paymentDate},
    };
}

// A text member that may be absent or null; an error text for another type.
std::string optionalMember(const Json &body, const char *key, std::optional<std::string> &out)
{
    out.reset();
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return {};
    if (!it->is_string())
        return std::string(key) + " must be text";
    const std::string text = trimSpaces(it->get<std::string>());
    if (!text.empty())
        out = text;
    return {};
}

void registerDirection(httplib::Server &server, DevBackend &backend, Direction direction)
{
    server.Get(direction.path, [&backend, direction](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const std::optional<std::string> organizationId = memberStore(backend, req, res, direction.module, false, paymentRefusal);
        if (!organizationId)
            return;
        std::vector<const PartyPaymentBook::Payment *> matches;
        for (const auto &p : backend.store().paymentBooks[*organizationId].payments) {
            if (p.direction == direction.word)
                matches.push_back(&p);
        }
        // Newest first; ISO 8601 UTC text sorts as time does.
        std::stable_sort(matches.begin(), matches.end(),
                         [](const auto *a, const auto *b) { return a->paymentDate > b->paymentDate; });
        Json items = Json::array();
        for (std::size_t i = 0; i < matches.size() && i < paymentPageSize; ++i)
            items.push_back(paymentJson(*matches[i]));
        sendJson(res, 200, Json{{"items", items}, {"total", matches.size()}});
    });

    server.Post(direction.path, [&backend, direction](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const std::optional<std::string> organizationId = memberStore(backend, req, res, direction.module, true, paymentRefusal);
        if (!organizationId)
            return;
        const auto body = objectBody(req, res);
        if (!body)
            return;
        DemoStore &store = backend.store();
        PartyPaymentBook::Payment payment;
        std::optional<std::string> accountId;
        std::optional<std::string> partyName;
        for (const auto &[key, target] :
             {std::pair{"accountId", &accountId}, std::pair{"customerId", &payment.customerId},
              std::pair{"supplierId", &payment.supplierId}, std::pair{"partyName", &partyName},
              std::pair{"note", &payment.note}}) {
            if (std::string e = optionalMember(*body, key, *target); !e.empty()) {
                sendError(res, 422, e);
                return;
            }
        }
        AccountBook::Account *account = accountId ? store.accountBooks[*organizationId].account(*accountId) : nullptr;
        if (!account) {
            sendError(res, 422, "Account not found");
            return;
        }
        const auto amount = body->find("amount");
        if (amount == body->end() || !amount->is_number() || !std::isfinite(amount->get<double>()) ||
            amount->get<double>() <= 0) {
            sendError(res, 422, "Amount must be greater than 0");
            return;
        }
        payment.amount = amount->get<double>();
        std::string name = partyName.value_or(std::string());
        if (payment.customerId) {
            const PartyRecord *customer = store.customerBooks[*organizationId].customer(*payment.customerId);
            if (!customer) {
                sendError(res, 422, "Customer not found");
                return;
            }
            if (name.empty())
                name = customer->name;
        }
        if (payment.supplierId) {
            const PartyRecord *supplier = store.supplierBooks[*organizationId].supplier(*payment.supplierId);
            if (!supplier) {
                sendError(res, 422, "Supplier not found");
                return;
            }
            if (name.empty())
                name = supplier->name;
        }
        if (name.empty()) {
            sendError(res, 422, "Select a party or enter a party name");
            return;
        }
        payment.id = store.newId(direction.idPrefix);
        payment.direction = direction.word;
        payment.accountId = account->id;
        payment.partyName = name;
        payment.paymentDate = isoInstant(backend.now());
        const double signedAmount = direction.word == "IN" ? payment.amount : -payment.amount;
        store.accountBooks[*organizationId].record(*account, store.newId("atx_"), signedAmount, direction.movement,
                                                   "Payment: " + name, payment.paymentDate);
        store.paymentBooks[*organizationId].payments.push_back(payment);
        sendJson(res, 201, paymentJson(payment));
    });
}

} // namespace

void registerPartyPaymentRoutes(httplib::Server &server, DevBackend &backend)
{
    registerDirection(server, backend, {"/payments-in", "IN", "billing", "PAYMENT_IN", "pin_"});
    registerDirection(server, backend, {"/payments-out", "OUT", "purchases", "PAYMENT_OUT", "pout_"});
}

} // namespace devbackend
