#pragma once

#include "dev_backend/parties_and_accounts/account_book.h"
#include "dev_backend/catalogue/catalog_store.h"
#include "dev_backend/purchases/purchase_book.h"
#include "dev_backend/billing/return_lines.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace devbackend {

using Json = nlohmann::ordered_json;

// One store's purchase returns, each kept in the shape the "/purchase-returns" family sends.
struct PurchaseReturnBook {
    // What a return moves besides itself.
    struct Books {
        CatalogStore &catalog;
        AccountBook &accounts;
    };

    std::vector<Json> returns; // oldest first
    long nextId = 1;
    long nextDebitNote = 1;

    // How much of the purchase line has gone back so far.
    double returnedOf(const std::string &purchaseItemId) const;
    // What a checked return of lines is worth, as record() would price it.
    double refundOf(const std::vector<ReturnLine> &lines) const;
    bool hasReturns(const std::string &purchaseId) const;

    // The number a recorded return goes by: its debit note's, refunded or not (see
    // returnNoteNumber).
    static std::string noteNumberOf(const Json &record);

    // A purchase as the "/purchases" family sends it: its record, "hasReturns" (a purchase with
    // returns can no longer be edited or deleted) and "debitNotes", every return against it,
    // oldest first, refunded or not, each as settledNoteJson() lists it. So the purchase's total
    // less its notes' dueReduction and what was paid is its due.
    Json purchaseWithNotes(const Json &purchase) const;

    // Records a checked return against purchase and takes the goods out of stock, each line with
    // a stock-history row. Every return is a debit note under the next number ("DN-1", "DN-2",
    // …), its "debitNoteNumber" whatever its method. Each line gives back its value and taxes pro
    // rata in whole paise, the last of a line what is left of it, so that a whole purchase comes
    // back at its total. "ACCOUNT" puts back into the account at most what was paid on the
    // purchase less earlier refunds, with a movement, and takes the rest off the purchase's due;
    // "DEBIT_NOTE" raises the debit note on the supplier for the total, which first comes off the
    // purchase's due ("dueReduction"); only the rest stays as the supplier's credit, on its
    // statement.
    const Json &record(Json &purchase, const std::vector<ReturnLine> &lines, const std::string &reason,
                       const std::string &method, const std::optional<std::string> &accountId, Books books,
                       const std::string &now);

    // A refund into the cash account, a debit note on "INV 12/A" (unpaid, from a supplier typed,
    // not saved: all of it comes off the due, leaving no credit), and a refund against a purchase
    // without reference number, each a day after its purchase, recorded through record() in the
    // order of their days.
    static PurchaseReturnBook demo(PurchaseBook &purchases, Books books);

private:
    struct Priced {
        Json items; // the return's lines as recorded, each with its split
        double total = 0;
    };
    Priced priced(const std::vector<ReturnLine> &lines, const std::string &id) const;
};

} // namespace devbackend
