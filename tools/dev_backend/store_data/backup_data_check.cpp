#include "dev_backend/store_data/backup_data_check.h"

#include "dev_backend/server/field_limits.h"
#include "dev_backend/store_data/store_snapshot.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace devbackend {

namespace {

// What a member's name says its value is. The books name their members the same way throughout:
// figures end in "Amount", "Total", "Percent", …; texts in "Id", "Name", "Date", "At", …; notes,
// addresses and reasons are the texts that may run over lines.
enum class Kind { Figure, OptionalFigure, Text, Name, Phone, Ifsc, LongText, Email, Any };

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size()
        && std::equal(end.rbegin(), end.rend(), text.rbegin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

Kind kindOf(std::string_view key)
{
    constexpr std::array optionalFigures{"override", "threshold", "discountpercent"};
    constexpr std::array figures{"amount",   "total",  "percent", "quantity", "qty",      "rate",
                                 "price",    "atsale", "adjustment", "debit", "credit",   "balance"};
    constexpr std::array longTexts{"address", "description", "reason"};
    constexpr std::array texts{"id",     "number", "date",    "at",  "gstin",      "type",     "status",
                               "mode",   "channel", "sku",  "hsnsaccode", "direction", "family"};
    // Counters ("nextId", "nextSequence") are whole numbers of any size.
    if (key.starts_with("next"))
        return Kind::Any;
    const auto any = [key](const auto &ends) {
        return std::any_of(ends.begin(), ends.end(), [key](const char *end) { return endsWith(key, end); });
    };
    if (any(optionalFigures))
        return Kind::OptionalFigure;
    if (any(figures))
        return Kind::Figure;
    // "notes" and "note" whole: "creditNotes" are records of their own.
    if (key == "notes" || key == "note" || any(longTexts))
        return Kind::LongText;
    if (endsWith(key, "email"))
        return Kind::Email;
    if (endsWith(key, "name"))
        return Kind::Name;
    if (endsWith(key, "phone"))
        return Kind::Phone;
    if (key == "ifsc")
        return Kind::Ifsc;
    if (any(texts))
        return Kind::Text;
    return Kind::Any;
}

// Deeper than any book nests (a document, its lines, a line's parts).
constexpr int maxDepth = 8;

bool figureFits(const Json &value)
{
    return value.is_number() && std::isfinite(value.get<double>())
        && std::abs(value.get<double>()) <= FieldLimits::maxAmount;
}

bool textFits(const Json &value, TextKind kind)
{
    return value.is_string() && !FieldLimits::text(value.get_ref<const std::string &>(), "", kind);
}

// The kind a route checks a text of this kind by.
TextKind textKindOf(Kind kind)
{
    switch (kind) {
    case Kind::Name:
        return TextKind::Name;
    case Kind::Phone:
        return TextKind::Phone;
    case Kind::Ifsc:
        return TextKind::Ifsc;
    case Kind::LongText:
        return TextKind::Note;
    case Kind::Email:
        return TextKind::Email;
    default:
        return TextKind::Line;
    }
}

// Why a value of the books may not be restored, or empty.
std::string valueProblem(const Json &value, Kind kind, int depth)
{
    switch (kind) {
    case Kind::OptionalFigure:
        if (value.is_null())
            return {};
        [[fallthrough]];
    case Kind::Figure:
        return figureFits(value) ? std::string() : "An amount in the backup is not valid.";
    case Kind::Text:
    case Kind::Name:
    case Kind::Phone:
    case Kind::Ifsc:
    case Kind::LongText:
    case Kind::Email: {
        if (value.is_null() || textFits(value, textKindOf(kind)))
            return {};
        return "A name or note in the backup is not valid.";
    }
    case Kind::Any:
        break;
    }
    if (depth > maxDepth)
        return "A document in the backup is not valid.";
    if (value.is_object()) {
        for (const auto &[key, member] : value.items()) {
            if (std::string problem = valueProblem(member, kindOf(key), depth + 1); !problem.empty())
                return problem;
        }
        return {};
    }
    if (value.is_array()) {
        for (const Json &element : value) {
            if (std::string problem = valueProblem(element, Kind::Any, depth + 1); !problem.empty())
                return problem;
        }
        return {};
    }
    // Any other text is one line, as the routes take it.
    if (value.is_string())
        return textFits(value, TextKind::Line) ? std::string() : "A name or note in the backup is not valid.";
    // Whole numbers (counters, sequences) are exact at any size; a fraction is a figure.
    if (value.is_number_float())
        return figureFits(value) ? std::string() : "An amount in the backup is not valid.";
    return {};
}

// The documents kept as records: each an object with a text id and its lines as a list.
std::string documentsProblem(const std::vector<Json> &records, const char *linesKey)
{
    for (const Json &record : records) {
        if (!record.is_object() || !record.value("id", Json()).is_string())
            return "A document in the backup is not valid.";
        const Json lines = record.value(linesKey, Json::array());
        if (!lines.is_array() || !std::all_of(lines.begin(), lines.end(), [](const Json &line) { return line.is_object(); }))
            return "A document in the backup is not valid.";
    }
    return {};
}

std::string organizationProblem(const StoreSnapshot &snapshot)
{
    const Json &organization = snapshot.organization;
    if (!organization.is_object() || !organization.value("name", Json()).is_string())
        return "The backup's store has no name.";
    for (const char *key : {"address", "phone", "email", "gstin", "logoUrl"}) {
        const Json value = organization.value(key, Json());
        if (!value.is_null() && !value.is_string())
            return std::string("The backup's store ") + key + " is not text.";
    }
    if (!organization.value("invoiceTheme", Json("")).is_string() || !organization.value("glsEnabled", Json(false)).is_boolean())
        return "The backup's invoice settings are not valid.";
    const Json &prefix = organization.value("invoicePrefix", Json());
    const Json &next = organization.value("nextInvoiceSequence", Json());
    if (!prefix.is_string() || !next.is_number_unsigned() || next.get<std::uint64_t>() < 1
        || next.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        return "The backup's invoice numbering is not valid.";
    const std::string &text = prefix.get_ref<const std::string &>();
    if (documentNumber(text, next.get<long>()).size() > maxInvoiceNumberLength
        || !std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '/'; }))
        return "The backup's invoice numbering is not valid.";
    if (next.get<long>() <= snapshot.bills.lastBillSequence(text))
        return "The backup's next invoice number is not above the invoices it holds.";
    return {};
}

std::string billsProblem(const BillStore &bills)
{
    for (const BillStore::Document &document : bills.documents) {
        const Json &record = document.record;
        if (!record.is_object() || !record.value("id", Json()).is_string() || !record.value("invoiceNumber", Json()).is_string()
            || !record.value("items", Json()).is_array() || !record.value("payments", Json::array()).is_array())
            return "A document in the backup is not valid.";
        for (const char *key : {"grandTotal", "paidAmount", "dueAmount"}) {
            if (!figureFits(record.value(key, Json(0))))
                return "A document in the backup has an amount that is not valid.";
        }
    }
    return {};
}

} // namespace

std::string BackupDataCheck::problem(const StoreSnapshot &snapshot)
{
    for (std::string problem : {organizationProblem(snapshot), billsProblem(snapshot.bills)}) {
        if (!problem.empty())
            return problem;
    }
    std::vector<Json> saleReturns;
    for (const ReturnBook::Return &saleReturn : snapshot.returns.returns)
        saleReturns.push_back(saleReturn.record);
    for (std::string problem :
         {documentsProblem(snapshot.purchases.purchases, "items"), documentsProblem(snapshot.purchaseOrders.orders, "items"),
          documentsProblem(snapshot.challans.challans, "items"), documentsProblem(snapshot.purchaseReturns.returns, "items"),
          documentsProblem(saleReturns, "items")}) {
        if (!problem.empty())
            return problem;
    }
    // The typed books were checked for kinds as they were read; their texts and figures, and every
    // member of the documents kept as records, are checked here by what their names say.
    return valueProblem(snapshot.toJson(), Kind::Any, 0);
}

} // namespace devbackend
