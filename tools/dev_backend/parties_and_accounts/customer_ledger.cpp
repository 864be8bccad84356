#include "dev_backend/parties_and_accounts/customer_ledger.h"

#include "dev_backend/billing/bill_pricing.h"
#include "dev_backend/billing/return_book.h"
#include "dev_backend/parties_and_accounts/party_routes.h"
#include "dev_backend/parties_and_accounts/party_statement.h"

#include <cstdio>

namespace devbackend {

namespace {

// "₹300.00"
std::string moneyText(double amount)
{
    char text[40];
    std::snprintf(text, sizeof text, "\u20b9%.2f", amount);
    return text;
}

// The bills made out to the customer, each followed by the payments recorded on it.
void billLines(DemoStore &store, const std::string &organizationId, const std::string &customerId,
               std::vector<LedgerLine> &lines)
{
    const BillStore &book = store.billsOf(organizationId);
    for (const BillStore::Document &document : book.documents) {
        const Json &bill = document.record;
        if (document.family != "bills" || bill["customerId"] != customerId)
            continue;
        const std::string id = bill["id"].get<std::string>();
        const std::string number = bill["invoiceNumber"].get<std::string>();
        const double due = bill["dueAmount"].get<double>();
        lines.push_back({bill["billDate"].get<std::string>(), "INVOICE", "Invoice " + number,
                         bill["grandTotal"].get<double>(), 0, id, due});
        for (const Json &payment : bill["payments"]) {
            lines.push_back({payment["paymentDate"].get<std::string>(), "PAYMENT", "Payment for " + number, 0,
                             payment["amount"].get<double>(), id, due});
        }
    }
}

// Store credit used against the customer's bills: the credit counted when its note was issued,
// so the line only tells where it went.
void creditLines(DemoStore &store, const std::string &organizationId, const std::string &customerId,
                 std::vector<LedgerLine> &lines)
{
    BillStore &book = store.billsOf(organizationId);
    const CustomerBook &customers = store.customerBooks[organizationId];
    for (const BillStore::CreditApplication &applied : book.creditApplications) {
        const BillStore::Document *bill = book.find("bills", applied.billId);
        if (!bill || bill->record["customerId"] != customerId)
            continue;
        std::string note = applied.creditNoteId;
        for (const CustomerBook::CreditNote &n : customers.creditNotes) {
            if (n.id == applied.creditNoteId)
                note = n.creditNoteNumber;
        }
        lines.push_back({applied.appliedAt, "CREDIT_APPLIED",
                         "Credit note " + note + " applied to " + bill->record["invoiceNumber"].get<std::string>()
                             + ": " + moneyText(applied.amount),
                         0, 0, applied.billId, bill->record["dueAmount"].get<double>()});
    }
}

// Goods the customer brought back: store credit issued as a note lowers what the customer owes;
// a refund paid out of an account gives back with one hand what the return took with the other,
// and what it did not pay back came off the bill's due.
void returnLines(DemoStore &store, const std::string &organizationId, const std::string &customerId,
                 std::vector<LedgerLine> &lines)
{
    BillStore &book = store.billsOf(organizationId);
    const auto dueOf = [&book](const Json &billId) -> std::optional<double> {
        const BillStore::Document *bill = billId.is_string() ? book.find("bills", billId.get<std::string>()) : nullptr;
        return bill ? std::optional<double>(bill->record["dueAmount"].get<double>()) : std::nullopt;
    };
    const auto billOf = [&dueOf](const Json &billId) {
        return dueOf(billId) ? std::optional<std::string>(billId.get<std::string>()) : std::nullopt;
    };
    for (const ReturnBook::Return &r : store.returnBooks[organizationId].returns) {
        if (r.customerId != customerId || r.record["refundMethod"] != "ACCOUNT")
            continue;
        const double worth = r.record["totalRefundAmount"].get<double>();
        const double refund = r.record.value("refundedAmount", worth);
        const std::string against = "Credit note " + ReturnBook::noteNumberOf(r.record)
                                    + " for goods returned against " + r.record["invoiceNumber"].get<std::string>();
        const std::string description = refund >= worth ? against + ", refunded"
                                        : refund > 0    ? against + ", " + moneyText(refund) + " refunded, the rest off the bill"
                                                        : against + ", taken off the bill";
        lines.push_back({r.record["createdAt"].get<std::string>(), "RETURN", description, refund, worth,
                         billOf(r.record["billId"]), dueOf(r.record["billId"])});
    }
    for (const CustomerBook::CreditNote &note : store.customerBooks[organizationId].creditNotes) {
        if (note.customerId != customerId)
            continue;
        std::string description = "Credit note " + note.creditNoteNumber;
        Json billId = nullptr;
        for (const ReturnBook::Return &r : store.returnBooks[organizationId].returns) {
            if (r.record["creditNote"].is_object() && r.record["creditNote"]["id"] == note.id) {
                description += " for goods returned against " + r.record["invoiceNumber"].get<std::string>();
                billId = r.record["billId"];
            }
        }
        lines.push_back({note.createdAt, "CREDIT_NOTE", description, 0, note.amount, billOf(billId), dueOf(billId)});
    }
}

// Payments received from the customer outside any one bill.
void paymentInLines(DemoStore &store, const std::string &organizationId, const std::string &customerId,
                    std::vector<LedgerLine> &lines)
{
    for (const PartyPaymentBook::Payment &payment : store.paymentBooks[organizationId].payments) {
        if (payment.direction != "IN" || payment.customerId != customerId)
            continue;
        lines.push_back({payment.paymentDate, "PAYMENT",
                         payment.note ? "Payment received — " + *payment.note : std::string("Payment received"), 0,
                         payment.amount, std::nullopt, std::nullopt});
    }
}

} // namespace

const std::vector<LedgerSource> &ledgerSources()
{
    static const std::vector<LedgerSource> sources{billLines, returnLines, creditLines, paymentInLines};
    return sources;
}

Json customerLedger(DemoStore &store, const std::string &organizationId, const PartyRecord &customer)
{
    std::vector<LedgerLine> lines;
    for (const LedgerSource &source : ledgerSources())
        source(store, organizationId, customer.id, lines);
    Json entries = Json::array();
    for (const LedgerLine &line : lines) {
        Json entry{{"date", line.date},   {"type", line.type},     {"description", line.description},
                   {"debit", line.debit}, {"credit", line.credit}};
        if (line.billId) {
            entry["billId"] = *line.billId;
            entry["remainingDue"] = line.remainingDue.value_or(0);
        }
        entries.push_back(std::move(entry));
    }
    const StatementTotals totals = addRunningBalance(entries);
    return Json{{"customer", partyJson(customer)},
                {"totalBilled", totals.charged},
                {"totalPaid", totals.paid},
                {"totalDue", customerDue(store, organizationId, customer.id)},
                {"entries", entries}};
}

double customerDue(DemoStore &store, const std::string &organizationId, const std::string &customerId)
{
    // What the bills still have due, less store credit not yet used and money received on account.
    double due = 0;
    for (const BillStore::Document &document : store.billsOf(organizationId).documents) {
        if (document.family == "bills" && document.record["customerId"] == customerId)
            due += document.record["dueAmount"].get<double>();
    }
    for (const CustomerBook::CreditNote &note : store.customerBooks[organizationId].creditNotes) {
        if (note.customerId == customerId)
            due -= note.remainingAmount;
    }
    for (const PartyPaymentBook::Payment &payment : store.paymentBooks[organizationId].payments) {
        if (payment.direction == "IN" && payment.customerId == customerId)
            due -= payment.amount;
    }
    return roundToPaise(due);
}

} // namespace devbackend
