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
        BillStore &bills; // where a credit note's use against its own bill is recorded
    };

    // What a returned quantity of a bill line gives back, in the split of the billed line: the
    // taxable value and each tax head (none on a bill without GST or under reverse charge), and
    // their sum.
    struct Split {
        double taxable, cgst, sgst, igst, cess, refund;
    };

    std::vector<Return> returns; // oldest first
    long nextId = 1;

    // The split of quantity of line lineIndex of bill when before of it came back already.
    static Split splitOf(const Json &bill, std::size_t lineIndex, double before, double quantity);

    // How much of the bill line has come back so far.
    double returnedOf(const std::string &billItemId) const;
    // Whether any return was recorded against the bill: what came back was priced on its lines
    // as they are, so it can no longer be edited or deleted.
    bool hasReturns(const std::string &billId) const;

    // The number a recorded return goes by: its credit note's, refunded or credited (see
    // returnNoteNumber).
    static std::string noteNumberOf(const Json &record);

    // A bill as the "/bills" family sends it: its record, "hasReturns" (see hasReturns()) and
    // "creditNotes", oldest first: every return against it, refunded or credited, and store
    // credit from the customer's other notes applied to it, each as settledNoteJson() lists it. A
    // return's own note applied to the bill is what that return took off the due. So the bill's
    // total less its notes' dueReduction and what was paid is its due.
    Json billWithNotes(const Json &bill, const BillStore &bills, const CustomerBook &customers) const;

    // What a checked return of lines would refund, round-off included when it brings the last of
    // the bill back.
    double refundOf(const Json &bill, const std::vector<Line> &lines) const;

    // How a return of total against bill settles by method: "ACCOUNT" pays back at most what was
    // paid on the bill less earlier refunds and takes the rest off its due; "CREDIT_NOTE" first
    // comes off the bill's due, and only what goes beyond it is store credit.
    ReturnSettlement settlementOf(const Json &bill, const std::string &method, double total) const;

    // Whether a recorded return lowers GST: a credit note past its time limit (see GstCalendar)
    // is recorded without a tax adjustment and stays out of the GST returns.
    static bool adjustsTax(const Json &record);

    // Records a checked return against bill and puts the goods back in stock. Every return is a
    // credit note numbered by the customer book's counter ("CN-0003" after two, never a number
    // given before), its "creditNoteNumber" whatever its method. "ACCOUNT" pays the refund out of
    // the account with a movement and lowers the bill's due by the rest; "CREDIT_NOTE" issues the
    // note as store credit to the bill's customer, worth the whole return, and applies it to the
    // bill's due first. Recorded after the time limit of a GST credit note for the bill (30 November after
    // its financial year), the return gives back the same money but its lines carry no tax: their
    // whole worth is taxable value given back, and "taxAdjusted" is false.
    const Return &record(Json &bill, const std::vector<Line> &lines, const std::string &reason,
                         const std::string &method, const std::optional<std::string> &accountId, Books books,
                         const std::string &now);

    // A customer's partial return and a walk-in bill refunded to the cash account, and Asha
    // Traders' two store-credit returns, recorded through record() a day after their bills, in the
    // order of their days, so they move stock and money, settle and are numbered as a user's
    // returns are.
    static ReturnBook demo(Books books);

private:
    struct Priced {
        Json items; // the return's lines as recorded, each with its split
        double total = 0;
    };
    Priced priced(const Json &bill, const std::vector<Line> &lines, const std::string &id) const;
};

// The taxable value of each line of a priced bill: its total less its share of the bill discount.
std::vector<double> taxableValues(const Json &bill);

} // namespace devbackend
