#include "dev_backend/parties_and_accounts/customer_ledger.h"

#include "dev_backend/billing/bill_pricing.h"
#include "dev_backend/parties_and_accounts/party_routes.h"
#include "dev_backend/parties_and_accounts/party_statement.h"


namespace devbackend {

namespace {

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

// Store credit used against the customer's bills.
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
        lines.push_back({applied.appliedAt, "CREDIT_NOTE",
                         "Credit note " + note + " applied to " + bill->record["invoiceNumber"].get<std::string>(), 0,
                         applied.amount, applied.billId, bill->record["dueAmount"].get<double>()});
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
    static const std::vector<LedgerSource> sources{billLines, creditLines, paymentInLines};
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
    double due = 0;
    for (const BillStore::Document &document : store.billsOf(organizationId).documents) {
        if (document.family == "bills" && document.record["customerId"] == customer.id)
            due += document.record["dueAmount"].get<double>();
    }
    return Json{{"customer", partyJson(customer)},
                {"totalBilled", totals.debits},
                {"totalPaid", totals.credits},
                {"totalDue", roundToPaise(due)},
                {"entries", entries}};
}

} // namespace devbackend
