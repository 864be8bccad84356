#include "dev_backend/billing/return_lines.h"

#include "dev_backend/billing/bill_store.h"
#include "dev_backend/catalogue/catalog_store.h"
#include "dev_backend/reports/report_days.h"
#include "dev_backend/server/field_limits.h"
#include "dev_backend/server/money_rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace devbackend {

namespace {

// A quantity as the client writes it: the shortest form with a fractional part ("1.0", "2.5").
std::string quantityText(double value)
{
    char text[32];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    std::string out = text;
    if (out.find_first_of(".e") == std::string::npos)
        out += ".0";
    return out;
}

// The checked lines of a return body, or the text to refuse it with.
std::variant<std::vector<ReturnLine>, std::string> checkedLines(const Json &body, const Json &document,
                                                                const ReturnRules &rules)
{
    const auto items = body.find("items");
    if (items == body.end() || !items->is_array() || items->empty())
        return std::string("Add at least one item to return.");
    std::vector<ReturnLine> lines;
    for (const Json &item : *items) {
        const Json id = item.is_object() ? item.value(rules.lineKey, Json(nullptr)) : Json(nullptr);
        const Json *line = nullptr;
        for (const Json &held : document["items"]) {
            if (held["id"] == id)
                line = &held;
        }
        if (!line)
            return std::string(rules.notOnDocument);
        const Json quantity = item.value("quantity", Json(nullptr));
        if (!quantity.is_number() || quantity.get<double>() <= 0)
            return std::string("Quantity must be greater than 0.");
        double left = (*line)["quantity"].get<double>() - rules.returnedOf(id.get<std::string>());
        for (const auto &[earlier, q] : lines) {
            if (earlier == line)
                left -= q;
        }
        if (const auto refusal = FieldLimits::quantity(quantity.get<double>(), "Quantity"))
            return (*line)["productName"].get<std::string>() + ": " + *refusal;
        if (quantity.get<double>() > left + 1e-9)
            return "Cannot return more than " + quantityText(std::max(left, 0.0)) + " of "
                   + (*line)["productName"].get<std::string>() + ".";
        lines.emplace_back(line, quantity.get<double>());
    }
    return lines;
}

} // namespace

std::variant<CheckedReturn, std::string> checkedReturn(const Json &body, const Json &document,
                                                       const AccountBook &accounts, const ReturnRules &rules)
{
    auto lines = checkedLines(body, document, rules);
    if (auto *refusal = std::get_if<std::string>(&lines))
        return std::move(*refusal);
    CheckedReturn checked{std::move(std::get<std::vector<ReturnLine>>(lines)), {}, {}, std::nullopt};
    const Json reason = body.value("reason", Json(nullptr));
    if (!reason.is_string() || trimSpaces(reason.get<std::string>()).empty())
        return std::string("A reason is required.");
    checked.reason = trimSpaces(reason.get<std::string>());
    const Json method = body.value("refundMethod", Json(nullptr));
    if (method == "ACCOUNT") {
        const Json account = body.value("accountId", Json(nullptr));
        if (!account.is_string() || !accounts.account(account.get<std::string>()))
            return std::string(rules.pickAccount);
        checked.accountId = account.get<std::string>();
    } else if (method != rules.noteMethod) {
        return std::string("Refund method must be ACCOUNT or ") + rules.noteMethod + ".";
    }
    checked.method = method.get<std::string>();
    return checked;
}

double returnedShare(double amount, double lineQuantity, double before, double quantity)
{
    const auto upTo = [amount, lineQuantity](double returned) {
        if (lineQuantity <= 0 || returned >= lineQuantity - 1e-9)
            return amount;
        return roundToPaise(amount * returned / lineQuantity);
    };
    return roundToPaise(upTo(before + quantity) - upTo(before));
}

ReturnSettlement settledByAccount(double value, double paidLeft, double due)
{
    const auto paise = [](double rupees) { return std::llround(rupees * 100); };
    const long long worth = paise(value);
    long long refund = std::min(worth, std::max(0LL, paise(paidLeft)));
    long long offDue = worth - refund;
    if (offDue > std::max(0LL, paise(due))) {
        refund += offDue - std::max(0LL, paise(due));
        offDue = std::max(0LL, paise(due));
    }
    return {static_cast<double>(refund) / 100, static_cast<double>(offDue) / 100};
}

ReturnSettlement settledByNote(double value, double due)
{
    const long long offDue = std::clamp(std::llround(due * 100), 0LL, std::llround(value * 100));
    return {0, static_cast<double>(offDue) / 100};
}

double refundedBefore(const std::vector<const Json *> &earlier)
{
    long long refunded = 0;
    for (const Json *record : earlier)
        refunded += std::llround(record->value("refundedAmount", 0.0) * 100);
    return static_cast<double>(refunded) / 100;
}

Json settledNoteJson(const char *numberKey, const std::string &number, const std::string &appliedAt, double amount,
                     double dueReduction, double refunded)
{
    const auto paise = [](double rupees) { return std::llround(rupees * 100); };
    const long long credit = std::max(0LL, paise(amount) - paise(dueReduction) - paise(refunded));
    return Json{{numberKey, number},
                {"appliedAt", appliedAt},
                {"amount", amount},
                {"dueReduction", dueReduction},
                {"refundedAmount", refunded},
                {"creditAmount", static_cast<double>(credit) / 100}};
}

Json returnedLineRecord(const std::string &id, const char *lineKey, const Json &line, double quantity, double refund)
{
    return Json{{"id", id},
                {lineKey, line["id"]},
                {"productId", line["productId"]},
                {"productName", line["productName"]},
                {"quantity", quantity},
                {"refundAmount", refund}};
}

double returnedIn(const Json &record, const char *lineKey, const std::string &lineId)
{
    double returned = 0;
    for (const Json &item : record["items"]) {
        if (item[lineKey] == lineId)
            returned += item["quantity"].get<double>();
    }
    return returned;
}

Json returnRecord(Json head, const std::string &reason, const std::string &method,
                  const std::optional<std::string> &accountId, double total, const ReturnSettlement &settled,
                  const std::string &now, Json items, const char *noteKey, Json note)
{
    head["reason"] = reason;
    head["refundMethod"] = method;
    head["accountId"] = method == "ACCOUNT" && accountId ? Json(*accountId) : Json(nullptr);
    head["totalRefundAmount"] = total;
    head["refundedAmount"] = settled.refund;
    head["dueReduction"] = settled.dueReduction;
    head["createdAt"] = now;
    head["items"] = std::move(items);
    head[noteKey] = std::move(note);
    return head;
}

ReturnDate returnDateOf(const std::string &documentWord, const std::string &documentDate, const std::string &now)
{
    const auto dated = parseInstant(documentDate);
    const auto at = parseInstant(now);
    if (!dated || !at || *dated <= *at)
        return {now, std::nullopt};
    if (istDayOf(*dated) > istDayOf(*at))
        return {now, "This " + documentWord + " is dated " + istDateText(*dated)
                         + ": goods can come back against it from that day on."};
    return {documentDate, std::nullopt};
}

std::string returnNoteNumber(const Json &record, const char *noteKey, const char *ownPrefix)
{
    if (const auto number = record.find(noteKey); number != record.end() && number->is_string())
        return number->get<std::string>();
    for (const char *note : {"creditNote", "debitNote"}) {
        const auto it = record.find(note);
        if (it != record.end() && it->is_object() && it->value(noteKey, Json()).is_string())
            return (*it)[noteKey].get<std::string>();
    }
    const std::string id = record.value("id", "");
    return ownPrefix + id.substr(id.find('_') + 1);
}

Json newestFirst(std::vector<const Json *> records)
{
    // ISO 8601 UTC text sorts as time does.
    std::stable_sort(records.begin(), records.end(), [](const Json *a, const Json *b) {
        return (*a)["createdAt"].get<std::string>() > (*b)["createdAt"].get<std::string>();
    });
    Json list = Json::array();
    for (const Json *record : records)
        list.push_back(*record);
    return list;
}

} // namespace devbackend
