#include "dev_backend/parties_and_accounts/supplier_ledger.h"

#include "dev_backend/billing/bill_pricing.h"
#include "dev_backend/parties_and_accounts/party_routes.h"
#include "dev_backend/parties_and_accounts/party_statement.h"

namespace devbackend {

Json supplierLedger(DemoStore &store, const std::string &organizationId, const PartyRecord &supplier)
{
    Json entries = store.purchaseBooks[organizationId].supplierLedgerLines(supplier.id);
    for (const PartyPaymentBook::Payment &payment : store.paymentBooks[organizationId].payments) {
        if (payment.direction != "OUT" || payment.supplierId != supplier.id)
            continue;
        entries.push_back(Json{{"date", payment.paymentDate},
                               {"type", "PAYMENT"},
                               {"description", payment.note ? "Payment made — " + *payment.note : "Payment made"},
                               {"debit", 0},
                               {"credit", payment.amount}});
    }
    const StatementTotals totals = addRunningBalance(entries);
    return Json{{"supplier", partyJson(supplier)},
                {"totalPurchased", totals.debits},
                {"totalPaid", totals.credits},
                {"totalDue", roundToPaise(totals.debits - totals.credits)},
                {"entries", entries}};
}

} // namespace devbackend
