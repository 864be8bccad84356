#include "dev_backend/reports/business_records.h"

#include "dev_backend/reports/report_days.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace devbackend {

namespace {

template <typename Record>
void sortByInstant(std::vector<Dated<Record>> &dated)
{
    std::stable_sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) { return a.at < b.at; });
}

// The record's instant under key when it is one and lies inside the bounds.
std::optional<LedgerInstant> instantWithin(const std::string &text, LedgerInstant from, LedgerInstant to)
{
    const auto at = parseInstant(text);
    if (!at || *at < from || *at > to)
        return std::nullopt;
    return at;
}

std::optional<LedgerInstant> jsonInstantWithin(const Json &record, const char *key, LedgerInstant from,
                                               LedgerInstant to)
{
    const auto it = record.find(key);
    if (it == record.end() || !it->is_string())
        return std::nullopt;
    return instantWithin(it->get<std::string>(), from, to);
}

} // namespace

std::vector<Dated<Json>> billsOfPeriod(const BillStore &bills, LedgerInstant from, LedgerInstant to)
{
    std::vector<Dated<Json>> dated;
    for (const BillStore::Document &document : bills.documents) {
        if (document.family != "bills")
            continue;
        if (const auto at = jsonInstantWithin(document.record, "billDate", from, to))
            dated.push_back({*at, &document.record});
    }
    sortByInstant(dated);
    return dated;
}

std::vector<Dated<Json>> purchasesOfPeriod(const PurchaseBook &purchases, LedgerInstant from, LedgerInstant to)
{
    std::vector<Dated<Json>> dated;
    for (const Json &purchase : purchases.purchases) {
        if (const auto at = jsonInstantWithin(purchase, "purchaseDate", from, to))
            dated.push_back({*at, &purchase});
    }
    sortByInstant(dated);
    return dated;
}

std::vector<Dated<Json>> saleReturnsOfPeriod(const ReturnBook &returns, LedgerInstant from, LedgerInstant to)
{
    std::vector<Dated<Json>> dated;
    for (const ReturnBook::Return &saleReturn : returns.returns) {
        if (const auto at = jsonInstantWithin(saleReturn.record, "createdAt", from, to))
            dated.push_back({*at, &saleReturn.record});
    }
    sortByInstant(dated);
    return dated;
}

std::vector<Dated<Json>> purchaseReturnsOfPeriod(const PurchaseReturnBook &returns, LedgerInstant from,
                                                 LedgerInstant to)
{
    std::vector<Dated<Json>> dated;
    for (const Json &purchaseReturn : returns.returns) {
        if (const auto at = jsonInstantWithin(purchaseReturn, "createdAt", from, to))
            dated.push_back({*at, &purchaseReturn});
    }
    sortByInstant(dated);
    return dated;
}

std::vector<Dated<ExpenseBook::Expense>> expensesOfPeriod(const ExpenseBook &expenses, LedgerInstant from,
                                                          LedgerInstant to)
{
    std::vector<Dated<ExpenseBook::Expense>> dated;
    for (const ExpenseBook::Expense &expense : expenses.expenses) {
        if (const auto at = instantWithin(expense.expenseDate, from, to))
            dated.push_back({*at, &expense});
    }
    sortByInstant(dated);
    return dated;
}

std::vector<Dated<AccountBook::Movement>> movementsOfPeriod(const AccountBook &accounts, LedgerInstant from,
                                                            LedgerInstant to)
{
    std::vector<Dated<AccountBook::Movement>> dated;
    for (const AccountBook::Movement &movement : accounts.movements) {
        if (const auto at = instantWithin(movement.createdAt, from, to))
            dated.push_back({*at, &movement});
    }
    sortByInstant(dated);
    return dated;
}

long long recordPaise(const Json &record, const char *key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_number() ? std::llround(it->get<double>() * 100) : 0;
}

Json reportTextOrNull(const std::optional<std::string> &text)
{
    return text ? Json(*text) : Json(nullptr);
}

std::optional<std::string> customerGstinOf(const BillStore &bills, const Json &bill)
{
    if (const auto kept = bill.find("customerGstin"); kept != bill.end())
        return kept->is_string() ? std::optional(kept->get<std::string>()) : std::nullopt;
    const auto customerId = bill.find("customerId");
    if (customerId == bill.end() || !customerId->is_string())
        return std::nullopt;
    const BillStore::Party *customer = bills.party(customerId->get<std::string>());
    return customer ? customer->gstin : std::nullopt;
}

namespace {

// What a return's note is worth: the note's amount when it raised one, else what it refunded.
long long returnNoteAmount(const Json &record, const char *noteKey)
{
    const auto note = record.find(noteKey);
    return note != record.end() && note->is_object() ? recordPaise(*note, "amount")
                                                      : recordPaise(record, "totalRefundAmount");
}

} // namespace

ReturnNote saleReturnNote(const Json &saleReturn)
{
    return {ReturnBook::noteNumberOf(saleReturn), returnNoteAmount(saleReturn, "creditNote")};
}

ReturnNote purchaseReturnNote(const Json &purchaseReturn)
{
    return {PurchaseReturnBook::noteNumberOf(purchaseReturn), returnNoteAmount(purchaseReturn, "debitNote")};
}

double lineRatePercent(const Json &line)
{
    const auto percent = [&line](const char *key) {
        const auto it = line.find(key);
        return it != line.end() && it->is_number() ? it->get<double>() : 0.0;
    };
    return percent("cgstPercent") + percent("sgstPercent") + percent("igstPercent");
}

bool lineTaxedAsIgst(const Json &line)
{
    const auto igst = line.find("igstPercent");
    return (igst != line.end() && igst->is_number() && igst->get<double>() > 0) || recordPaise(line, "igstAmount") != 0;
}

long long taxPaiseOf(const Json &record)
{
    if (record.value("taxMode", "") == "REVERSE_GST")
        return 0;
    return recordPaise(record, "cgstAmount") + recordPaise(record, "sgstAmount") + recordPaise(record, "igstAmount")
           + recordPaise(record, "cessAmount");
}

Json productNamesOf(const Json &record)
{
    Json names = Json::array();
    const auto items = record.find("items");
    if (items == record.end() || !items->is_array())
        return names;
    for (const Json &item : *items) {
        const auto name = item.find("productName");
        if (name != item.end() && name->is_string() && std::find(names.begin(), names.end(), *name) == names.end())
            names.push_back(*name);
    }
    return names;
}

std::string supplierNameOf(const Json &purchase)
{
    const auto typed = purchase.find("supplierName");
    return typed != purchase.end() && typed->is_string() ? typed->get<std::string>() : std::string();
}

BillProfit billProfitOf(const CatalogStore &catalog, const Json &bill)
{
    BillProfit profit{recordPaise(bill, "taxableAmount"), 0};
    if (const auto items = bill.find("items"); items != bill.end() && items->is_array()) {
        for (const Json &item : *items)
            profit.cogs += saleCostPaise(catalog, item, item.value("quantity", 0.0));
    }
    return profit;
}

BillProfit returnProfitOf(const CatalogStore &catalog, const BillStore &bills, const Json &saleReturn)
{
    const Json *bill = nullptr;
    for (const BillStore::Document &document : bills.documents) {
        if (document.family == "bills" && document.record["id"] == saleReturn["billId"])
            bill = &document.record;
    }
    BillProfit profit;
    for (const Json &line : saleReturn["items"]) {
        profit.revenue -= recordPaise(line, "taxableAmount");
        if (const Json *billItem = bill ? billItemOf(*bill, line) : nullptr)
            profit.cogs -= saleCostPaise(catalog, *billItem, line.value("quantity", 0.0));
    }
    return profit;
}

namespace {

double marginPercentOf(const BillProfit &profit)
{
    // The margin to two places; a row without revenue has none.
    return profit.revenue == 0
        ? 0.0
        : std::round(static_cast<double>(profit.profit()) * 10000 / static_cast<double>(profit.revenue)) / 100;
}

} // namespace

Json billwiseProfitRow(const Json &bill, const BillProfit &profit)
{
    return Json{
        {"id", bill.value("id", "")},
        {"invoiceNumber", bill.value("invoiceNumber", "")},
        {"billDate", bill.value("billDate", "")},
        {"customerName", bill.contains("customerName") ? bill["customerName"] : Json(nullptr)},
        {"revenue", reportRupees(profit.revenue)},
        {"cogs", reportRupees(profit.cogs)},
        {"profit", reportRupees(profit.profit())},
        {"marginPercent", marginPercentOf(profit)},
    };
}

Json returnProfitRow(const Json &saleReturn, const BillProfit &profit)
{
    return Json{
        {"id", saleReturn.value("id", "")},
        {"invoiceNumber", "Return of " + saleReturn.value("invoiceNumber", "")},
        {"billDate", saleReturn.value("createdAt", "")},
        {"customerName", saleReturn.contains("customerName") ? saleReturn["customerName"] : Json(nullptr)},
        {"revenue", reportRupees(profit.revenue)},
        {"cogs", reportRupees(profit.cogs)},
        {"profit", reportRupees(profit.profit())},
        {"marginPercent", marginPercentOf(profit)},
    };
}

Json expenseRow(const ExpenseBook &expenses, const ExpenseBook::Expense &expense)
{
    return Json{
        {"id", expense.id},
        {"expenseDate", expense.expenseDate},
        {"categoryName", expenses.categoryNameOf(expense)},
        {"note", reportTextOrNull(expense.note)},
        {"amount", reportRupees(std::llround(expense.amount * 100))},
    };
}

Json chartSlices(const std::vector<std::pair<std::string, long long>> &slices)
{
    Json json = Json::array();
    for (const auto &[label, paise] : slices)
        json.push_back(Json{{"label", label}, {"value", reportRupees(paise)}});
    return json;
}

void SliceSums::add(const std::string &label, long long paise)
{
    const auto found = std::find_if(m_slices.begin(), m_slices.end(), [&](const auto &slice) { return slice.first == label; });
    if (found != m_slices.end())
        found->second += paise;
    else
        m_slices.emplace_back(label, paise);
}

Json dailyTrend(const std::vector<std::pair<LedgerInstant, long long>> &amounts, LedgerInstant from,
                LedgerInstant to)
{
    // A bar a day stops being readable beyond two months.
    const bool byMonth = istDayOf(to) - istDayOf(from) >= std::chrono::days(62);
    std::map<std::chrono::sys_days, std::pair<std::string, long long>> byDay;
    for (const auto &[at, paise] : amounts) {
        std::chrono::sys_days day = istDayOf(at);
        if (byMonth) {
            const std::chrono::year_month_day date{day};
            day = std::chrono::sys_days(date.year() / date.month() / 1);
        }
        auto &slice = byDay[day];
        slice.first = byMonth ? istMonthYearText(at) : istDayMonthText(at);
        slice.second += paise;
    }
    std::vector<std::pair<std::string, long long>> slices;
    for (const auto &[day, slice] : byDay)
        slices.push_back(slice);
    return chartSlices(slices);
}

} // namespace devbackend
