#include "dev_backend/parties_and_accounts/supplier_ledger.h"

#include "dev_backend/billing/bill_pricing.h"
#include "dev_backend/purchases/purchase_return_book.h"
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
    // Goods sent back: a debit note lowers what the shop owes, first the purchase's due and then
    // as the supplier's credit; a refund into an account gives back with one hand what the return
    // took with the other, and what it did not bring back came off the purchase's due.
    PurchaseBook &purchases = store.purchaseBooks[organizationId];
    for (const Json &r : store.purchaseReturnBooks[organizationId].returns) {
        const Json *purchase = purchases.find(r["purchaseId"].get<std::string>());
        if (!purchase || (*purchase)["supplierId"] != supplier.id)
            continue;
        const double refund = r["totalRefundAmount"].get<double>();
        const std::string against = r["referenceNumber"].is_string()
                                        ? "purchase " + r["referenceNumber"].get<std::string>()
                                        : std::string("a purchase");
        const std::string note = "Debit note " + PurchaseReturnBook::noteNumberOf(r) + " for goods returned against "
                                 + against;
        if (r["debitNote"].is_object())
            entries.push_back(Json{{"date", r["createdAt"]},
                                   {"type", "DEBIT_NOTE"},
                                   {"description", note},
                                   {"debit", 0},
                                   {"credit", refund},
                                   {"purchaseId", r["purchaseId"]}});
        else
            entries.push_back(Json{{"date", r["createdAt"]},
                                   {"type", "RETURN"},
                                   {"description", note + (r.value("refundedAmount", refund) > 0 ? ", refunded"
                                                                                               : ", taken off the purchase")},
                                   {"debit", r.value("refundedAmount", refund)},
                                   {"credit", refund},
                                   {"purchaseId", r["purchaseId"]}});
    }
    const StatementTotals totals = addRunningBalance(entries);
    return Json{{"supplier", partyJson(supplier)},
                {"totalPurchased", totals.charged},
                {"totalPaid", totals.paid},
                {"totalDue", totals.due()},
                {"entries", entries}};
}

} // namespace devbackend
