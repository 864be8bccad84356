/*
 * Settles bills already filed: by a payment into an account or by a customer's credit note, and
 * logs reminders for what is still due. Each handler locks the mutex, gets the bill from
 * billToSettle and finishes all its checks before the first write, so a refused request leaves no
 * half-made settlement. Both ways of settling share amountWithinDue for the limit and
 * BillStore::settle for the bill's own figures. A payment then also adds an account movement,
 * while a credit note loses part of its remainder and gains an application entry.
 */
#include "bill_settlement_routes.h"

#include "bill_pricing.h"
#include "dev_backend.h"
#include "http_util.h"
#include "store_access.h"

#include <httplib.h>

#include <cmath>

namespace devbackend {

namespace {

const std::string settleRefusal = "You do not have permission to settle bills.";

// The bill of the path in the request's store, or null after answering 401, 403 or 404. Hold the
// mutex.
BillStore::Document *billToSettle(DevBackend &backend, const httplib::Request &req, httplib::Response &res,
                                  std::string &organizationId)
{
    const std::optional<std::string> store = memberStore(backend, req, res, "billing", true, settleRefusal);
    if (!store)
        return nullptr;
    // Handed back to the caller, which needs it to reach the accounts or credit notes of the same
    // store.
    organizationId = *store;
    // The result points into the store's book, so it may be used only under the lock and while no
    // bill is added or removed.
    BillStore::Document *bill = backend.store().billsOf(organizationId).find("bills", req.matches[1]);
    if (!bill)
        sendError(res, 404, "Bill not found.");
    return bill;
}

// The body's "amount" when it is a number above zero and at most the bill's due; otherwise
// answers 422.
std::optional<double> amountWithinDue(const Json &body, const Json &bill, httplib::Response &res)
{
    const auto amount = body.find("amount");
    // Each test protects the next: the value must exist and be a number before it is read.
    // Infinite values are refused too.
    if (amount == body.end() || !amount->is_number() || !std::isfinite(amount->get<double>())
        || amount->get<double>() <= 0) {
        sendError(res, 422, "Amount must be greater than 0.");
        return std::nullopt;
    }
    // Rounded before the comparison, so with 100 due, 100.004 counts as 100 and passes while
    // 100.006 counts as 100.01 and is refused. The rounded amount is also what callers get.
    if (roundToPaise(amount->get<double>()) > bill["dueAmount"].get<double>()) {
        sendError(res, 422, "Amount cannot be more than the bill's due.");
        return std::nullopt;
    }
    return roundToPaise(amount->get<double>());
}

void recordPayment(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    std::string organizationId;
    BillStore::Document *bill = billToSettle(backend, req, res, organizationId);
    if (!bill)
        return;
    const auto body = objectBody(req, res);
    if (!body)
        return;
    DemoStore &store = backend.store();
    const auto accountId = body->find("accountId");
    // A missing, non-text or unknown account all end as null and share one answer.
    AccountBook::Account *account = accountId != body->end() && accountId->is_string()
                                        ? store.accountBooks[organizationId].account(accountId->get<std::string>())
                                        : nullptr;
    if (!account) {
        sendError(res, 422, "Account not found.");
        return;
    }
    const std::optional<double> amount = amountWithinDue(*body, bill->record, res);
    if (!amount)
        return;
    const auto note = body->find("note");
    // Checked before anything is written: reading a non-text note further down would throw after
    // the payment had been added to the bill.
    if (note != body->end() && !note->is_string()) {
        sendError(res, 422, "note must be text.");
        return;
    }
    // One instant for the payment, the bill's update and the account movement, so the three agree.
    const std::string when = isoInstant(backend.now());
    Json &record = bill->record;
    record["payments"].push_back(Json{{"id", store.billsOf(organizationId).newId("bpy_")},
                                      {"accountId", account->id},
                                      {"amount", *amount},
                                      {"paymentDate", when}});
    // The payment list and the bill's figures are kept separately, so both have to be updated. The
    // last argument is true for payments and false for credit notes.
    BillStore::settle(record, *amount, true);
    bill->updatedAt = when;
    // A filled note is appended after a colon, as in "Payment for 12: by cheque"; a blank one adds
    // nothing.
    std::string movementNote = "Payment for " + record["invoiceNumber"].get<std::string>();
    if (note != body->end() && !trimSpaces(note->get<std::string>()).empty())
        movementNote += ": " + trimSpaces(note->get<std::string>());
    store.accountBooks[organizationId].record(*account, store.newId("atx_"), *amount, "PAYMENT_IN", movementNote, when);
    sendJson(res, 200, record);
}

// Changes nothing on the bill; the reply says sent is false because the reminder goes no further
// than the log.
void sendReminder(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    std::string organizationId;
    const BillStore::Document *bill = billToSettle(backend, req, res, organizationId);
    if (!bill)
        return;
    if (bill->record["dueAmount"].get<double>() <= 0) {
        sendError(res, 422, "Nothing is due on this bill.");
        return;
    }
    // No delivery provider stands behind the development back-end: the reminder is only logged.
    backend.log("Payment reminder for " + bill->record["invoiceNumber"].get<std::string>() + " logged");
    sendJson(res, 200, Json{{"channel", "WHATSAPP"}, {"sent", false}});
}

void applyCreditNote(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    std::lock_guard lock(backend.mutex());
    std::string organizationId;
    BillStore::Document *bill = billToSettle(backend, req, res, organizationId);
    if (!bill)
        return;
    const auto body = objectBody(req, res);
    if (!body)
        return;
    const auto noteId = body->find("creditNoteId");
    CustomerBook::CreditNote *note = nullptr;
    if (noteId != body->end() && noteId->is_string()) {
        for (CustomerBook::CreditNote &n : backend.store().customerBooks[organizationId].creditNotes) {
            // The note must belong to the bill's own customer, not just exist. A bill without a
            // customer has null here, which equals no id, so no note can be applied to it.
            if (n.id == noteId->get<std::string>() && bill->record["customerId"] == n.customerId)
                note = &n;
        }
    }
    if (!note) {
        sendError(res, 422, "Credit note not found for this customer.");
        return;
    }
    const std::optional<double> amount = amountWithinDue(*body, bill->record, res);
    if (!amount)
        return;
    // A second limit after the bill's due: with 500 due and 200 left on the note, 300 passes the
    // first check and stops here.
    if (*amount > note->remainingAmount) {
        sendError(res, 422, "Amount cannot be more than what is left on the credit note.");
        return;
    }
    const std::string when = isoInstant(backend.now());
    // Rounded again after subtracting, so that repeated use does not build up binary fractions:
    // 200 less 150.50 leaves 49.50.
    note->remainingAmount = roundToPaise(note->remainingAmount - *amount);
    BillStore &book = backend.store().billsOf(organizationId);
    // Records which note paid how much of which bill. No account is touched, because no money
    // comes in.
    book.creditApplications.push_back({bill->record["id"].get<std::string>(), note->id, *amount, when});
    BillStore::settle(bill->record, *amount, false);
    bill->updatedAt = when;
    sendJson(res, 200, bill->record);
}

} // namespace

void registerBillSettlementRoutes(httplib::Server &server, DevBackend &backend)
{
    // Each pattern has a further segment after the id, which keeps these paths apart from /bills/
    // followed by an id alone.
    server.Post(R"(/bills/([^/]+)/payments)",
                [&backend](const httplib::Request &req, httplib::Response &res) { recordPayment(backend, req, res); });
    server.Post(R"(/bills/([^/]+)/reminders)",
                [&backend](const httplib::Request &req, httplib::Response &res) { sendReminder(backend, req, res); });
    server.Post(R"(/bills/([^/]+)/apply-credit-note)",
                [&backend](const httplib::Request &req, httplib::Response &res) { applyCreditNote(backend, req, res); });
}

} // namespace devbackend
