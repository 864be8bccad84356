/*
 * Sorts a party's statement lines by date, then in one pass gives each its running balance and
 * adds it to the charged or paid total. A debit raises the balance and a credit lowers it.
 */
#include "dev_backend/parties_and_accounts/party_statement.h"

#include "dev_backend/billing/bill_pricing.h"

#include <algorithm>

namespace devbackend {

namespace {

bool isCharge(const Json &type)
{
    return type == "INVOICE" || type == "PURCHASE";
}

bool isReturn(const Json &type)
{
    return type == "RETURN" || type == "CREDIT_NOTE" || type == "DEBIT_NOTE";
}

} // namespace

double StatementTotals::due() const
{
    return roundToPaise(charged - paid);
}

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
        const Json &type = line["type"];
        if (isCharge(type)) {
            totals.charged += debit - credit;
        } else if (isReturn(type)) {
            // With credit 300 and debit 100, charged falls by 300 and paid by 100, so due falls by
            // 200, the same as the balance.
            totals.charged -= credit;
            totals.paid -= debit;
        } else {
            totals.paid += credit - debit;
        }
        // The line is rebuilt because ordered JSON appends new keys at the end. The type reference
        // points into the old line, so it must not be used after the move.
        Json entry;
        for (auto it = line.begin(); it != line.end(); ++it) {
            entry[it.key()] = it.value();
            if (it.key() == "credit")
                entry["balance"] = balance;
        }
        line = std::move(entry);
    }
    totals.charged = roundToPaise(totals.charged);
    totals.paid = roundToPaise(totals.paid);
    return totals;
}

} // namespace devbackend
