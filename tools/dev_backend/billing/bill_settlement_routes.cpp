#include "dev_backend/billing/bill_settlement_routes.h"

#include "dev_backend/billing/bill_pricing.h"
#include "dev_backend/dev_backend.h"
#include "dev_backend/server/field_limits.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"

#include <cmath>

namespace devbackend {

namespace {

const RouteAccess settleBills = RouteAccess::of("billing");

// The bill of the path, or null after answering 404.
BillStore::Document *billToSettle(RouteCall &call)
{
    BillStore::Document *bill = call.bills().find("bills", call.pathPart());
    if (!bill)
        call.refuse(404, "Bill not found.");
    return bill;
}

// The body's "amount" when it is a number above zero and at most the bill's due; otherwise
// answers 422.
std::optional<double> amountWithinDue(const Json &body, const Json &bill, RouteCall &call)
{
    const auto amount = body.find("amount");
    if (amount == body.end() || !amount->is_number() || !std::isfinite(amount->get<double>())
        || amount->get<double>() <= 0) {
        call.refuse(422, "Amount must be greater than 0.");
        return std::nullopt;
    }
    if (const auto refusal = FieldLimits::amount(amount->get<double>(), "Amount")) {
        call.refuse(422, *refusal);
        return std::nullopt;
    }
    if (roundToPaise(amount->get<double>()) > bill["dueAmount"].get<double>()) {
        call.refuse(422, "Amount cannot be more than the bill's due.");
        return std::nullopt;
    }
    return roundToPaise(amount->get<double>());
}

void recordPayment(RouteCall &call)
{
    BillStore::Document *bill = billToSettle(call);
    if (!bill)
        return;
    const auto body = call.body();
    if (!body)
        return;
    const auto accountId = body->find("accountId");
    AccountBook::Account *account = accountId != body->end() && accountId->is_string()
                                        ? call.accounts().account(accountId->get<std::string>())
                                        : nullptr;
    if (!account) {
        call.refuse(422, "Account not found.");
        return;
    }
    const std::optional<double> amount = amountWithinDue(*body, bill->record, call);
    if (!amount)
        return;
    const auto note = body->find("note");
    if (note != body->end() && !note->is_string()) {
        call.refuse(422, "note must be text.");
        return;
    }
    const std::string when = call.now();
    Json &record = bill->record;
    record["payments"].push_back(Json{{"id", call.bills().newId("bpy_")},
                                      {"accountId", account->id},
                                      {"amount", *amount},
                                      {"paymentDate", when}});
    BillStore::settle(record, *amount, true);
    bill->updatedAt = when;
    std::string movementNote = "Payment for " + record["invoiceNumber"].get<std::string>();
    if (note != body->end() && !trimSpaces(note->get<std::string>()).empty())
        movementNote += ": " + trimSpaces(note->get<std::string>());
    call.accounts().record(*account, call.newId("atx_"), *amount, "PAYMENT_IN", movementNote, when,
                           record["id"].get<std::string>());
    call.reply(200, call.returns().billWithNotes(record, call.bills(), call.customers()));
}

void sendReminder(RouteCall &call)
{
    const BillStore::Document *bill = billToSettle(call);
    if (!bill)
        return;
    if (bill->record["dueAmount"].get<double>() <= 0) {
        call.refuse(422, "Nothing is due on this bill.");
        return;
    }
    // No delivery provider stands behind the development back-end: the reminder is only logged.
    call.backend().log("Payment reminder for " + bill->record["invoiceNumber"].get<std::string>() + " logged");
    call.reply(200, Json{{"channel", "WHATSAPP"}, {"sent", false}});
}

void applyCreditNote(RouteCall &call)
{
    BillStore::Document *bill = billToSettle(call);
    if (!bill)
        return;
    const auto body = call.body();
    if (!body)
        return;
    const auto noteId = body->find("creditNoteId");
    CustomerBook::CreditNote *note = nullptr;
    if (noteId != body->end() && noteId->is_string()) {
        for (CustomerBook::CreditNote &n : call.customers().creditNotes) {
            if (n.id == noteId->get<std::string>() && bill->record["customerId"] == n.customerId)
                note = &n;
        }
    }
    if (!note) {
        call.refuse(422, "Credit note not found for this customer.");
        return;
    }
    const std::optional<double> amount = amountWithinDue(*body, bill->record, call);
    if (!amount)
        return;
    if (*amount > note->remainingAmount) {
        call.refuse(422, "Amount cannot be more than what is left on the credit note.");
        return;
    }
    const std::string when = call.now();
    note->remainingAmount = roundToPaise(note->remainingAmount - *amount);
    call.bills().creditApplications.push_back({bill->record["id"].get<std::string>(), note->id, *amount, when});
    BillStore::settle(bill->record, *amount, false);
    bill->updatedAt = when;
    call.reply(200, call.returns().billWithNotes(bill->record, call.bills(), call.customers()));
}

} // namespace

void registerBillSettlementRoutes(RouteTable &routes)
{
    // A payment's note shows in the cash book after the bill's number.
    routes.post(R"(/bills/([^/]+)/payments)", settleBills, {{"note", TextKind::Note, "Note"}}, recordPayment);
    routes.post(R"(/bills/([^/]+)/reminders)", settleBills, {}, sendReminder);
    routes.post(R"(/bills/([^/]+)/apply-credit-note)", settleBills, {}, applyCreditNote);
}

} // namespace devbackend
