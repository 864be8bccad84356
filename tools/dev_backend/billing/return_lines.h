#pragma once

#include "dev_backend/parties_and_accounts/account_book.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace devbackend {

using Json = nlohmann::ordered_json;

// What sale and purchase returns check and send alike.

// A line of the returned document and the quantity that goes back.
using ReturnLine = std::pair<const Json *, double>;

// How one kind of return names its document's lines and its note.
struct ReturnRules {
    const char *lineKey; // the body's key of the document line
    const char *notOnDocument; // the refusal of a line the document does not hold
    const char *noteMethod; // the method other than "ACCOUNT"
    const char *pickAccount; // the refusal of "ACCOUNT" without a known account
    std::function<double(const std::string &)> returnedOf; // how much of a line came back before
};

// A return body as checked.
struct CheckedReturn {
    std::vector<ReturnLine> lines;
    std::string reason; // trimmed
    std::string method;
    std::optional<std::string> accountId; // with "ACCOUNT" only
};

// Checks a return body in this order: at least one line, each on the document, above 0 and not
// beyond what the document holds less what came back before ("Cannot return more than 1.0 of
// Sugar."); a reason that is not blank; "ACCOUNT" with a known account, or the note method.
// Gives the text to refuse the body with when a check fails.
std::variant<CheckedReturn, std::string> checkedReturn(const Json &body, const Json &document,
                                                       const AccountBook &accounts, const ReturnRules &rules);

// What quantity of a document line gives back of one of the line's amounts (its taxable value or
// a tax head) when before of the lineQuantity came back already: whole paise pro rata, and all that
// is left once the whole line is back, so that the returns of a line add up to the line.
double returnedShare(double amount, double lineQuantity, double before, double quantity);

// How a return worth value is settled when it refunds to an account: money goes back only up to
// what was paid on the document and not yet given back (paidLeft); the rest comes off its due.
// Only what the due cannot take (it was settled by store credit) goes back as money beyond that.
struct ReturnSettlement {
    double refund = 0;
    double dueReduction = 0;
};
ReturnSettlement settledByAccount(double value, double paidLeft, double due);
// How a return worth value is settled when it issues a note (a customer's credit note, a debit
// note on a supplier): it comes off what the document still has due first; only the rest is the
// party's credit, which the note keeps. No money moves.
ReturnSettlement settledByNote(double value, double due);
// What the document's earlier returns gave back as money.
double refundedBefore(const std::vector<const Json *> &earlier);

// A note as its document's reply lists it, under numberKey ("creditNoteNumber",
// "debitNoteNumber"): when it was raised or applied ("appliedAt"), what it is worth on the document
// ("amount") and how that was settled: taken off the document's due ("dueReduction"), paid back
// as money ("refundedAmount") and, the rest, left as the party's credit ("creditAmount"). So the
// document's total less its notes' dueReduction and what was paid is its due.
Json settledNoteJson(const char *numberKey, const std::string &number, const std::string &appliedAt, double amount,
                     double dueReduction, double refunded);

// A returned line as recorded: its id, the document line under lineKey, the product, the quantity
// and the refund.
Json returnedLineRecord(const std::string &id, const char *lineKey, const Json &line, double quantity, double refund);

// How much of the document line lineId the recorded return took back.
double returnedIn(const Json &record, const char *lineKey, const std::string &lineId);

// A recorded return: head's members (its id, document, number and party), the reason, the refund
// method, the account only with "ACCOUNT", the total, the money refunded and what came off the
// document's due, the date, the lines, and the note under noteKey (null for none).
Json returnRecord(Json head, const std::string &reason, const std::string &method,
                  const std::optional<std::string> &accountId, double total, const ReturnSettlement &settled,
                  const std::string &now, Json items, const char *noteKey, Json note);

// When a return recorded at now against a document dated documentDate (both ISO 8601, UTC) is
// dated: never before its document. That is now, or the document's own instant when that falls
// later on the same India Standard Time day. A document of a later day cannot have goods back
// yet: refusal then says so, naming it by documentWord ("bill", "purchase") and its day.
struct ReturnDate {
    std::string instant;
    std::optional<std::string> refusal;
};
ReturnDate returnDateOf(const std::string &documentWord, const std::string &documentDate, const std::string &now);

// The one number a recorded return goes by on every screen, file and return: its note's, under
// noteKey ("creditNoteNumber" of a sale return, "debitNoteNumber" of a purchase return). A record
// made before every return was numbered has it only in the note it issued, if any, and otherwise
// goes by its place in its book after ownPrefix ("SR-7" for "ret_7").
std::string returnNoteNumber(const Json &record, const char *noteKey, const char *ownPrefix);

// The records newest first by "createdAt", as a bare array.
Json newestFirst(std::vector<const Json *> records);

} // namespace devbackend
