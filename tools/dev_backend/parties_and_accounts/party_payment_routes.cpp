/*
 * Lists and records payments that stand outside any bill, with one implementation for money in and
 * money out. A Direction value supplies all that differs: path, stored word, permission module,
 * movement type and id prefix. Recording runs its checks first and stops at the first refusal;
 * only then does it move the account and append to the payment book, so a refused request leaves
 * both as they were.
 */
#include "dev_backend/parties_and_accounts/party_payment_routes.h"

#include "dev_backend/server/field_limits.h"
#include "dev_backend/server/http_util.h"
#include "dev_backend/server/page_window.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"

#include <algorithm>
#include <cmath>

namespace devbackend {

namespace {

constexpr std::size_t paymentPageSize = 50;

// The word must be exactly IN or OUT. It selects the stored payments to list, the sign of the
// account movement, and whether the account is tested for enough money.
struct Direction {
    std::string path;      // "/payments-in"
    std::string word;      // "IN"
    std::string module;    // the permission module of the direction's payments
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
    // Text of spaces alone counts as absent, so a blank partyName falls back to the name on the
    // party's record.
    const std::string text = trimSpaces(it->get<std::string>());
    if (!text.empty())
        out = text;
    return {};
}

RouteAccess paymentAccess(const Direction &direction)
{
    return RouteAccess::of(direction.module);
}

void listPartyPayments(RouteCall &call, const Direction &direction)
{
    // Pointers avoid copying the payments. They stay good because nothing is added to the book
    // while the list is built.
    std::vector<const PartyPaymentBook::Payment *> matches;
    for (const auto &p : call.payments().payments) {
        if (p.direction == direction.word)
            matches.push_back(&p);
    }
    // Newest first; ISO 8601 UTC text sorts as time does.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const auto *a, const auto *b) { return a->paymentDate > b->paymentDate; });
    const std::optional<PageWindow> window = PageWindow::of(call, paymentPageSize);
    if (!window)
        return;
    Json items = Json::array();
    // Both bounds are needed: a window may end beyond the last match, or start there and give an
    // empty page. The total still counts the matches in this direction, not the page's rows.
    for (std::size_t i = window->first; i < matches.size() && i < window->end(); ++i)
        items.push_back(paymentJson(*matches[i]));
    call.reply(200, Json{{"items", items}, {"total", matches.size()}});
}

void recordPartyPayment(RouteCall &call, const Direction &direction)
{
    const auto body = call.body();
    if (!body)
        return;
    PartyPaymentBook::Payment payment;
    std::optional<std::string> accountId;
    std::optional<std::string> partyName;
    // Each key is paired with the address its text goes to. The account id and party name go to
    // locals first, because Payment keeps them as plain strings that cannot show absence.
    for (const auto &[key, target] :
         {std::pair{"accountId", &accountId}, std::pair{"customerId", &payment.customerId},
          std::pair{"supplierId", &payment.supplierId}, std::pair{"partyName", &partyName},
          std::pair{"note", &payment.note}}) {
        if (std::string e = optionalMember(*body, key, *target); !e.empty()) {
            call.refuse(422, e);
            return;
        }
    }
    // A missing account id and an unknown one get the same refusal. The pointer leads into the
    // account book itself, so the later posting changes the stored account.
    AccountBook::Account *account = accountId ? call.accounts().account(*accountId) : nullptr;
    if (!account) {
        call.refuse(422, "Account not found");
        return;
    }
    const auto amount = body->find("amount");
    // The type is tested before the value is read, since reading a JSON string as a double throws.
    // Finiteness has its own test because NaN is not <= 0 and would pass the last one.
    if (amount == body->end() || !amount->is_number() || !std::isfinite(amount->get<double>()) ||
        amount->get<double>() <= 0) {
        call.refuse(422, "Amount must be greater than 0");
        return;
    }
    payment.amount = amount->get<double>();
    if (const auto refusal = FieldLimits::amount(payment.amount, "Amount")) {
        call.refuse(422, *refusal);
        return;
    }
    // A typed name wins over the record's name, but a given party id must exist either way. If
    // both ids are given without a name, the customer's name is used. With no id, a typed name is
    // enough, as for a walk-in payer.
    std::string name = partyName.value_or(std::string());
    if (payment.customerId) {
        const PartyRecord *customer = call.customers().customer(*payment.customerId);
        if (!customer) {
            call.refuse(422, "Customer not found");
            return;
        }
        if (name.empty())
            name = customer->name;
    }
    if (payment.supplierId) {
        const PartyRecord *supplier = call.suppliers().supplier(*payment.supplierId);
        if (!supplier) {
            call.refuse(422, "Supplier not found");
            return;
        }
        if (name.empty())
            name = supplier->name;
    }
    if (name.empty()) {
        call.refuse(422, "Select a party or enter a party name");
        return;
    }
    // Only money going out can leave the account short. This is the last check, so it must stay
    // ahead of the posting below.
    if (const auto refusal = direction.word == "OUT" ? AccountBook::shortOfCash(*account, payment.amount) : std::nullopt) {
        call.refuse(422, *refusal);
        return;
    }
    payment.id = call.newId(direction.idPrefix);
    payment.direction = direction.word;
    payment.accountId = account->id;
    payment.partyName = name;
    payment.paymentDate = call.now();
    // The stored amount is positive in both directions and only the movement carries a sign: a
    // payment out of 500 is kept as 500 and posted as -500.
    const double signedAmount = direction.word == "IN" ? payment.amount : -payment.amount;
    call.accounts().record(*account, call.newId("atx_"), signedAmount, direction.movement, "Payment: " + name,
                           payment.paymentDate);
    call.payments().payments.push_back(payment);
    call.reply(201, paymentJson(payment));
}

void registerDirection(RouteTable &routes, const Direction &direction)
{
    // The handlers capture the direction by copy because they run after this call has returned,
    // when the temporary it was given no longer exists.
    routes.get(direction.path, paymentAccess(direction), [direction](RouteCall &call) { listPartyPayments(call, direction); });
    routes.post(direction.path, paymentAccess(direction),
                {{"partyName", TextKind::Name, "Party name"}, {"note", TextKind::Note, "Note"}},
                [direction](RouteCall &call) { recordPartyPayment(call, direction); });
}

} // namespace

void registerPartyPaymentRoutes(RouteTable &routes)
{
    // The movement types match those the seed posting writes, so seeded and newly recorded
    // payments carry the same types in an account.
    registerDirection(routes, {"/payments-in", "IN", "billing", "PAYMENT_IN", "pin_"});
    registerDirection(routes, {"/payments-out", "OUT", "purchases", "PAYMENT_OUT", "pout_"});
}

} // namespace devbackend
