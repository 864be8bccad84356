#pragma once

#include "dev_backend/billing/bill_store.h"
#include "dev_backend/catalogue/catalog_store.h"
#include "dev_backend/server/money_rounding.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace devbackend {

// A bill body the service refuses (answered as 422 with the text).
class BillRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Each line's taxable value once the bill discount is spread over the lines by their totals, the
// last line taking what is left; the bill and the GST ledger read lines so.
std::vector<double> taxableAfterBillDiscount(const std::vector<double> &lineTotals, double subtotal,
                                             double billDiscount);

// Prices a bill body ("items", "billDiscountPercent", "payments", "taxMode") the way the service
// does. GST is split into CGST and SGST when the customer's GSTIN names the store's state or
// there is no customer GSTIN, and goes as IGST across states. A line's rates come from its
// product's most specific tax rule; its override replaces the rate of its head. The answer holds
// the bill's figures in the bill shape's keys and order ("subtotal" … "taxMode"), its "items" (bill
// lines, ids from newItemId) and "previewItems".
// Raises BillRefused for what the service answers with 422.
Json priceBill(const Json &body, const CatalogStore &catalog, const std::string &storeGstin,
               const BillStore::Party *customer, const std::function<std::string()> &newItemId);

// A product no longer sold may stay on a bill that has it, but is not added anew: raises
// BillRefused naming the line and the product of the body's first such line, and what it cannot
// be added to (documentName: "a bill", "a quotation"). kept is the document whose lines the bill
// carries on (the bill being edited, the challan being billed), if any.
void refuseInactiveProducts(const Json &body, const CatalogStore &catalog, const Json *kept,
                            const std::string &documentName = "a bill");

// A GST bill to a customer with a GSTIN is a B2B invoice, whose every line needs its product's
// HSN code of at least 4 digits: raises BillRefused naming the first product without one and
// what to do. Bills to other buyers, and bills without GST, pass.
void requireHsnOnB2bLines(const Json &body, const CatalogStore &catalog, const BillStore::Party *customer);

} // namespace devbackend
