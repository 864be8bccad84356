#pragma once

#include "dev_backend/billing/bill_store.h"
#include "dev_backend/catalogue/catalog_store.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace devbackend {

// A bill body the service refuses (answered as 422 with the text).
class BillRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Rounds half away from zero to paise.
double roundToPaise(double value);

// Prices a bill body ("items", "billDiscountPercent", "payments", "taxMode") the way the service
// does. GST is split into CGST and SGST when the customer's GSTIN names the store's state or
// there is no customer GSTIN, and goes as IGST across states; a line's override replaces the
// rate of its head. The answer holds the bill's figures in the bill shape's keys and order
// ("subtotal" … "taxMode"), its "items" (bill lines, ids from newItemId) and "previewItems".
// Raises BillRefused for what the service answers with 422.
Json priceBill(const Json &body, const CatalogStore &catalog, const std::string &storeGstin,
               const BillStore::Party *customer, const std::function<std::string()> &newItemId);

} // namespace devbackend
