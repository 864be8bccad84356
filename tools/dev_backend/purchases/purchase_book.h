#pragma once

#include "dev_backend/parties_and_accounts/account_book.h"
#include "dev_backend/catalogue/catalog_store.h"
#include "dev_backend/parties_and_accounts/supplier_book.h"
#include "dev_backend/server/page_window.h"
#include "dev_backend/server/text_fields.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace devbackend {

using Json = nlohmann::ordered_json;

// The texts a person types into a purchase's body (a purchase and its edit, an order, an order's
// conversion): the supplier as typed, the supplier's reference, the notes and an edit's reason.
TextFields purchaseTexts();

// Why a purchase body was refused; the route answers 422 with it.
class PurchaseRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a purchase reaches of its store: the goods, the suppliers and the money.
struct PurchaseReach {
    CatalogStore &catalog;
    SupplierBook &suppliers;
    AccountBook &accounts;
};

// One store's purchases, kept in the shape the "/purchases" family sends. Saving a purchase
// raises the stock of its lines, makes each line's rate the product's purchase price and takes
// its payments out of their accounts; the purchases of a saved supplier are that supplier's
// ledger lines.
struct PurchaseBook {
    std::vector<Json> purchases; // in the order made

    long nextId = 1;
    std::string newId(const std::string &prefix);
    // The shop's own purchase references ("PUR-1065"), for purchases it makes of its orders.
    long nextReferenceNumber = 1;
    std::string nextReference() const { return "PUR-" + std::to_string(nextReferenceNumber); }

    Json *find(const std::string &id);

    // A purchase's reference as every list, register, report and note names it: the supplier's
    // reference number, or "—" when the purchase has none (never the supplier's name).
    static std::string referenceTextOf(const Json &purchase);

    // The totals of a body's "items": lineTotal = r2(rate × qty), each tax r2(lineTotal × % ÷ 100),
    // the headers their sums, the grand total their sum unrounded. Raises PurchaseRefused for no
    // items, an unknown product, a quantity of 0 or less, or a negative rate or percentage.
    static Json previewOf(const Json &items, const CatalogStore &catalog);
    // The record a creation or update body describes, without id, checked against the store.
    // New payments are dated now; those of edited (the purchase before an edit, if any) that come
    // back unchanged are kept (paymentRecordsOf). Raises PurchaseRefused.
    Json priced(const Json &body, const PurchaseReach &reach, const std::string &now, const Json *edited = nullptr);
    // Refuses a priced record whose payments take more cash than its cash accounts hold, the
    // payments of the record it replaces (if any) counted as back in them.
    static void requireCash(const Json &record, const AccountBook &accounts, const Json *replaced = nullptr);
    // Moves the stock and money of a newly saved record.
    void apply(const Json &record, const PurchaseReach &reach, const std::string &now);
    // Posts an edit (before and after) or a deletion (after null) of a saved record as the
    // difference it makes to stock and money alone, reversals typed as such; an edit's rates
    // become the products' purchase prices.
    void postChange(const Json &before, const Json *after, const PurchaseReach &reach, const std::string &now);
    // Files a priced record under a new id, applies it and returns it.
    Json &add(Json record, const PurchaseReach &reach, const std::string &now);

    // A list reply of records: those whose supplier name or reference holds `search` ignoring
    // case (all for an empty one), newest purchaseDate first, the rows of window, and the count
    // of all.
    static Json pageOf(const std::vector<Json> &records, const std::string &search, const PageWindow &window);

    // A saved supplier's purchases as ledger lines, oldest first: date, type "PURCHASE",
    // description, debit (the grand total), credit 0 and purchaseId; then one "PAYMENT" line per
    // payment made with a purchase, its amount as credit.
    Json supplierLedgerLines(const std::string &supplierId) const;

    // Sixty-four purchases of the demo shop over sixty days, saved through the same checks.
    static PurchaseBook demo(const PurchaseReach &reach);
};

} // namespace devbackend
