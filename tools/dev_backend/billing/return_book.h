#pragma once

#include "dev_backend/parties_and_accounts/account_book.h"
#include "dev_backend/billing/bill_store.h"
#include "dev_backend/catalogue/catalog_store.h"
#include "dev_backend/parties_and_accounts/customer_book.h"
#include "dev_backend/billing/return_lines.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace devbackend {

using Json = nlohmann::ordered_json;

// One store's sale returns, each kept in the shape the "/returns" family sends, with the
// customer of the bill so a customer's statement can list its returns.
struct ReturnBook {
    struct Return {
        Json record;
        std::optional<std::string> customerId; // none for a walk-in bill
    };
    // A line of the bill and the quantity that came back.
    using Line = ReturnLine;
    // What a return moves besides itself.
    struct Books {
        CatalogStore &catalog;
        AccountBook &accounts;
        CustomerBook &customers;
    };

    std::vector<Return> returns; // oldest first
    long nextId = 1;

    // How much of the bill line has come back so far.
    double returnedOf(const std::string &billItemId) const;

    // Records a checked return against bill and puts the goods back in stock. "ACCOUNT" pays the
    // refund out of the account with a movement; "CREDIT_NOTE" issues the customer's book's next
    // note ("CN-0003" after two) to the bill's customer.
    const Return &record(const Json &bill, const std::vector<Line> &lines, const std::string &reason,
                         const std::string &method, const std::optional<std::string> &accountId, Books books,
                         const std::string &now);

    // A walk-in bill refunded to the cash account, a partial return, and the two store-credit
    // returns behind Asha Traders' seeded credit notes. The seeded stock and balances already
    // count them; the notes are the seeded ones, each worth the refund behind it.
    static ReturnBook demo(const BillStore &bills, CustomerBook &customers);

private:
    // books null: the goods and money have moved already. issued: the note the return stands
    // behind, its amount set to the refund.
    const Return &file(const Json &bill, const std::vector<Line> &lines, const std::string &reason,
                       const std::string &method, const std::optional<std::string> &accountId, Books *books,
                       CustomerBook &customers, const std::string &now, CustomerBook::CreditNote *issued);
};

// r2(q × (the line's taxable value after its share of the bill discount + its taxes and cess)
// ÷ the billed quantity).
double refundOf(const Json &bill, const Json &billItem, double quantity);

} // namespace devbackend
