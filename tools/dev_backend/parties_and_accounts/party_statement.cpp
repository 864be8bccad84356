#include "dev_backend/parties_and_accounts/party_statement.h"

#include "dev_backend/billing/bill_pricing.h"

#include <algorithm>

namespace devbackend {

StatementTotals addRunningBalance(Json &lines)
{
    // ISO 8601 UTC text sorts as time does.
    std::stable_sort(lines.begin(), lines.end(), [](const Json &a, const Json &b) {
        return a["date"].get<std::string>() < b["date"].get<std::string>();
    });
    StatementTotals totals;
    double balance = 0;
    for (Json &line : lines) {
        const double debit = line["debit"].get<double>();
        const double credit = line["credit"].get<double>();
        balance = roundToPaise(balance + debit - credit);
        totals.debits += debit;
        totals.credits += credit;
        Json entry;
        for (auto it = line.begin(); it != line.end(); ++it) {
            entry[it.key()] = it.value();
            if (it.key() == "credit")
                entry["balance"] = balance;
        }
        line = std::move(entry);
    }
    totals.debits = roundToPaise(totals.debits);
    totals.credits = roundToPaise(totals.credits);
    return totals;
}

} // namespace devbackend
