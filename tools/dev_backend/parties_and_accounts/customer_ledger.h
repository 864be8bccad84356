#pragma once

#include "dev_backend/server/demo_store.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace devbackend {

// One line of a customer's statement before the running balance is worked out.
struct LedgerLine {
    std::string date; // ISO 8601, UTC
    std::string type; // "INVOICE", "PAYMENT", "CREDIT_NOTE", …
    std::string description;
    double debit = 0;
    double credit = 0;
    std::optional<std::string> billId;
    std::optional<double> remainingDue;
};

// Adds the lines of one kind of record to a customer's statement, in any order.
using LedgerSource = std::function<void(DemoStore &store, const std::string &organizationId,
                                        const std::string &customerId, std::vector<LedgerLine> &lines)>;

// Every kind of line a statement shows: bills with their payments, returns and the credit notes
// they issued, where store credit was applied, and payments in. A family that adds lines to a customer's account adds its source here.
const std::vector<LedgerSource> &ledgerSources();

// GET /customers/{id}/ledger for a known customer: the customer, the lines of every source oldest
// first (equal instants in the sources' order) with the running balance, "totalBilled" (the
// bills less the goods that came back), "totalPaid" (the money received less the money refunded;
// see StatementTotals) and "totalDue", which the closing balance and billed less paid equal.
Json customerLedger(DemoStore &store, const std::string &organizationId, const PartyRecord &customer);

// What the customer owes: the dues of its bills less its unused store credit and the payments
// received from it outside any one bill (negative when the shop owes the customer).
double customerDue(DemoStore &store, const std::string &organizationId, const std::string &customerId);

} // namespace devbackend
