#pragma once

#include "dev_backend/billing/bill_store.h"
#include "dev_backend/billing/challan_book.h"
#include "dev_backend/billing/return_book.h"
#include "dev_backend/catalogue/catalog_store.h"
#include "dev_backend/parties_and_accounts/account_book.h"
#include "dev_backend/parties_and_accounts/customer_book.h"
#include "dev_backend/parties_and_accounts/expense_book.h"
#include "dev_backend/parties_and_accounts/party_payment_book.h"
#include "dev_backend/parties_and_accounts/supplier_book.h"
#include "dev_backend/purchases/purchase_book.h"
#include "dev_backend/purchases/purchase_order_book.h"
#include "dev_backend/purchases/purchase_return_book.h"

#include <nlohmann/json.hpp>

#include <string>

namespace devbackend {

using Json = nlohmann::ordered_json;

class RouteCall;

// A store's data as a backup holds it: the store record and every book. Team access, presets and
// the logo are not data and stay as they are.
struct StoreSnapshot {
    std::string organizationId;
    Json organization;
    CatalogStore catalog;
    CustomerBook customers;
    SupplierBook suppliers;
    PartyPaymentBook payments;
    AccountBook accounts;
    ExpenseBook expenses;
    BillStore bills;
    PurchaseBook purchases;
    PurchaseOrderBook purchaseOrders;
    ChallanBook challans;
    PurchaseReturnBook purchaseReturns;
    ReturnBook returns;

    // The calling store's record and books, and putting them back: the one list of what a
    // backup carries.
    static StoreSnapshot of(RouteCall &call);
    void applyTo(RouteCall &call) const;
    // Before a restore applies: every document counter and id counter carries on from the higher
    // of the store's own and the backup's, and the next invoice number from above the highest ever
    // issued under the backup's prefix, so no number already given out is issued again.
    void keepCountersAhead(RouteCall &call);

    // Every member of every book, so a snapshot read back equals the one written.
    Json toJson() const;
    // Raises nlohmann::json::exception when a member is missing or of another kind.
    static StoreSnapshot fromJson(const Json &json);
};

} // namespace devbackend
