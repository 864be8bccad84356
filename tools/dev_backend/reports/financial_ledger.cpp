#include "dev_backend/reports/financial_ledger.h"

#include "dev_backend/billing/return_book.h"
#include "dev_backend/parties_and_accounts/customer_ledger.h"
#include "dev_backend/parties_and_accounts/supplier_ledger.h"
#include "dev_backend/server/money_rounding.h"

#include <cmath>
#include <map>

namespace devbackend {

namespace {

constexpr auto financialIstOffset = std::chrono::minutes(330);

bool datedWithin(const std::string &text, LedgerInstant from, LedgerInstant to)
{
    const auto instant = parseInstant(text);
    return instant && *instant >= from && *instant <= to;
}

bool recordedAfter(const std::string &text, LedgerInstant instant)
{
    const auto at = parseInstant(text);
    return at && *at > instant;
}

std::vector<std::pair<std::string, long long>> sumsByName(const std::map<std::string, long long> &sums)
{
    return {sums.begin(), sums.end()};
}

// The name of a product's category, or "Uncategorized".
std::string revenueCategoryName(const CatalogStore &catalog, const CatalogStore::Product *product)
{
    const CatalogStore::Category *category = product && product->categoryId ? catalog.category(*product->categoryId)
                                                                            : nullptr;
    return category ? category->name : std::string("Uncategorized");
}

// What a document without a saved party still had due at the instant: nothing before it was
// made, else its due now with the payments and the returns' cuts made since put back.
long long documentDueAsOf(const Json &document, const char *dateKey, const std::vector<const Json *> &returns,
                          LedgerInstant asOf)
{
    if (!document[dateKey].is_string() || recordedAfter(document[dateKey].get<std::string>(), asOf))
        return 0;
    long long due = reportPaise(document.value("dueAmount", 0.0));
    for (const Json &payment : document["payments"]) {
        if (payment["paymentDate"].is_string() && recordedAfter(payment["paymentDate"].get<std::string>(), asOf))
            due += reportPaise(payment["amount"].get<double>());
    }
    for (const Json *returned : returns) {
        if (recordedAfter((*returned)["createdAt"].get<std::string>(), asOf))
            due += reportPaise(returned->value("dueReduction", 0.0));
    }
    return due;
}

// What a statement's closing balance was at the instant: its due now less what its lines
// recorded since added.
long long statementDueAsOf(long long dueNow, const std::vector<LedgerLine> &lines, LedgerInstant asOf)
{
    for (const LedgerLine &line : lines) {
        if (recordedAfter(line.date, asOf))
            dueNow -= reportPaise(line.debit) - reportPaise(line.credit);
    }
    return dueNow;
}

// The stock of every product at the instant, valued at its purchase price now.
long long stockValueAsOf(const CatalogStore &catalog, LedgerInstant asOf)
{
    std::map<std::string, double> laterChange;
    for (const CatalogStore::LedgerEntry &entry : catalog.ledger) {
        if (recordedAfter(entry.createdAt, asOf))
            laterChange[entry.productId] += entry.change;
    }
    long long value = 0;
    for (const CatalogStore::Product &product : catalog.products) {
        const auto later = laterChange.find(product.id);
        const double stock = product.stockQty - (later != laterChange.end() ? later->second : 0);
        value += stockValue(stock, product.purchasePrice);
    }
    return value;
}

// Store credit issued by the instant and not used by then.
long long unusedCreditAsOf(const CustomerBook &customers, const BillStore &bills, LedgerInstant asOf)
{
    long long credit = 0;
    for (const CustomerBook::CreditNote &note : customers.creditNotes) {
        if (recordedAfter(note.createdAt, asOf))
            continue;
        credit += reportPaise(note.remainingAmount);
        for (const BillStore::CreditApplication &applied : bills.creditApplications) {
            if (applied.creditNoteId == note.id && recordedAfter(applied.appliedAt, asOf))
                credit += reportPaise(applied.amount);
        }
    }
    return credit;
}

} // namespace

const Json *billItemOf(const Json &bill, const Json &returnedLine)
{
    for (const Json &item : bill["items"]) {
        if (item["id"] == returnedLine["billItemId"])
            return &item;
    }
    return nullptr;
}

ReceivableFigures receivableAsOf(DemoStore &store, const std::string &organizationId, LedgerInstant asOf)
{
    ReceivableFigures figures;
    for (const PartyRecord &customer : store.customerBooks[organizationId].customers) {
        std::vector<LedgerLine> lines;
        for (const LedgerSource &source : ledgerSources())
            source(store, organizationId, customer.id, lines);
        figures.customers +=
            statementDueAsOf(reportPaise(customerDue(store, organizationId, customer.id)), lines, asOf);
    }
    std::map<std::string, std::vector<const Json *>> returnsOf;
    for (const ReturnBook::Return &r : store.returnBooks[organizationId].returns) {
        if (r.record["billId"].is_string())
            returnsOf[r.record["billId"].get<std::string>()].push_back(&r.record);
    }
    for (const BillStore::Document &document : store.billsOf(organizationId).documents) {
        if (document.family == "bills" && document.record["customerId"].is_null())
            figures.walkIn += documentDueAsOf(document.record, "billDate",
                                              returnsOf[document.record["id"].get<std::string>()], asOf);
    }
    return figures;
}

PayableFigures payableAsOf(DemoStore &store, const std::string &organizationId, LedgerInstant asOf)
{
    PayableFigures figures;
    for (const PartyRecord &supplier : store.supplierBooks[organizationId].suppliers) {
        const Json ledger = supplierLedger(store, organizationId, supplier);
        std::vector<LedgerLine> lines;
        for (const Json &entry : ledger["entries"])
            lines.push_back({entry["date"].get<std::string>(), {}, {}, entry["debit"].get<double>(),
                             entry["credit"].get<double>(), std::nullopt, std::nullopt});
        figures.suppliers += statementDueAsOf(reportPaise(ledger["totalDue"].get<double>()), lines, asOf);
    }
    std::map<std::string, std::vector<const Json *>> returnsOf;
    for (const Json &r : store.purchaseReturnBooks[organizationId].returns)
        returnsOf[r["purchaseId"].get<std::string>()].push_back(&r);
    for (const Json &purchase : store.purchaseBooks[organizationId].purchases) {
        if (!purchase["supplierId"].is_null())
            continue;
        const std::vector<const Json *> &returns = returnsOf[purchase["id"].get<std::string>()];
        figures.unlisted += documentDueAsOf(purchase, "purchaseDate", returns, asOf);
        // What a debit note raised by then did not take off the purchase's due is the supplier's credit.
        for (const Json *returned : returns) {
            if ((*returned)["debitNote"].is_object() && !recordedAfter((*returned)["createdAt"].get<std::string>(), asOf))
                figures.unlisted -= reportPaise((*returned)["totalRefundAmount"].get<double>())
                                    - reportPaise(returned->value("dueReduction", 0.0));
        }
    }
    return figures;
}

long long stockValue(double quantity, double price)
{
    return quantity > 0 ? reportPaise(quantity * price) : 0;
}

long long reportPaise(double rupees)
{
    return paiseOf(rupees);
}

double reportRupees(long long paise)
{
    return static_cast<double>(paise) / 100;
}

std::pair<LedgerInstant, LedgerInstant> istMonthOf(LedgerInstant now)
{
    using namespace std::chrono;
    const year_month_day today{floor<days>(now + financialIstOffset)};
    const sys_days first = sys_days(today.year() / today.month() / 1);
    const sys_days next = sys_days((today.year() / today.month() + months(1)) / 1);
    return {first - financialIstOffset, next - financialIstOffset - milliseconds(1)};
}

Json ProfitLossFigures::json(LedgerInstant from, LedgerInstant to) const
{
    return Json{{"from", isoInstant(from)},
                {"to", isoInstant(to)},
                {"revenue", reportRupees(revenue)},
                {"costOfGoodsSold", reportRupees(costOfGoodsSold)},
                {"grossProfit", reportRupees(grossProfit())},
                {"totalExpenses", reportRupees(expenses)},
                {"netProfit", reportRupees(netProfit())}};
}

long long saleCostPaise(const CatalogStore &catalog, const Json &billItem, double quantity)
{
    if (const auto kept = billItem.find("purchasePriceAtSale"); kept != billItem.end() && kept->is_number())
        return reportPaise(quantity * kept->get<double>());
    const auto id = billItem.find("productId");
    const CatalogStore::Product *product =
        id != billItem.end() && id->is_string() ? catalog.product(id->get<std::string>()) : nullptr;
    return product ? reportPaise(quantity * product->purchasePrice) : 0;
}

ProfitLossFigures profitLossFigures(const BillStore &bills, const ReturnBook &returns, const CatalogStore &catalog,
                                    const ExpenseBook &expenses, LedgerInstant from, LedgerInstant to)
{
    ProfitLossFigures figures;
    std::map<std::string, long long> byCategory;
    const auto categoryOf = [&catalog](const Json &item) {
        const auto productId = item.find("productId");
        return revenueCategoryName(catalog, productId != item.end() && productId->is_string()
                                                ? catalog.product(productId->get<std::string>())
                                                : nullptr);
    };
    std::map<std::string, const Json *> billsById;
    for (const BillStore::Document &document : bills.documents) {
        const Json &bill = document.record;
        if (document.family != "bills")
            continue;
        billsById.emplace(bill["id"].get<std::string>(), &bill);
        if (!bill["billDate"].is_string() || !datedWithin(bill["billDate"].get<std::string>(), from, to))
            continue;
        const std::vector<double> taxables = taxableValues(bill);
        for (std::size_t i = 0; i < taxables.size(); ++i) {
            const Json &item = bill["items"][i];
            const long long taxable = reportPaise(taxables[i]);
            figures.revenue += taxable;
            byCategory[categoryOf(item)] += taxable;
            figures.costOfGoodsSold += saleCostPaise(catalog, item, item.value("quantity", 0.0));
        }
    }
    // A return takes back, in the period it is recorded, the revenue of what came back and the
    // cost those goods were sold at.
    for (const ReturnBook::Return &saleReturn : returns.returns) {
        const Json &record = saleReturn.record;
        if (!record["createdAt"].is_string() || !datedWithin(record["createdAt"].get<std::string>(), from, to))
            continue;
        const auto bill = record["billId"].is_string() ? billsById.find(record["billId"].get<std::string>())
                                                       : billsById.end();
        for (const Json &line : record["items"]) {
            const long long taxable = reportPaise(line.value("taxableAmount", 0.0));
            const Json *billItem = bill != billsById.end() ? billItemOf(*bill->second, line) : nullptr;
            figures.revenue -= taxable;
            if (billItem) {
                byCategory[categoryOf(*billItem)] -= taxable;
                figures.costOfGoodsSold -= saleCostPaise(catalog, *billItem, line.value("quantity", 0.0));
            } else {
                byCategory[categoryOf(line)] -= taxable;
            }
        }
    }
    for (const ExpenseBook::Expense &expense : expenses.expenses) {
        if (datedWithin(expense.expenseDate, from, to))
            figures.expenses += reportPaise(expense.amount);
    }
    figures.revenueByCategory = sumsByName(byCategory);
    return figures;
}

CashflowFigures cashflowFigures(const AccountBook &accounts, const ExpenseBook &expenses, LedgerInstant from,
                                LedgerInstant to)
{
    CashflowFigures figures;
    std::map<std::string, long long> in, out;
    for (const AccountBook::Movement &movement : accounts.movements) {
        if (movement.type == "TRANSFER_IN" || movement.type == "TRANSFER_OUT"
            || !datedWithin(movement.createdAt, from, to))
            continue;
        // A reversal counts as less of what it takes back, not as money the other way.
        const long long amount = reportPaise(movement.amount);
        if (AccountBook::countsAsIn(movement)) {
            figures.cashIn += amount;
            in[AccountBook::countedType(movement)] += amount;
        } else {
            figures.cashOut -= amount;
            out[AccountBook::countedType(movement)] -= amount;
        }
    }
    for (const ExpenseBook::Expense &expense : expenses.expenses) {
        if (!expense.accountId && datedWithin(expense.expenseDate, from, to))
            figures.otherExpenses += reportPaise(expense.amount);
    }
    figures.inByType = sumsByName(in);
    figures.outByType = sumsByName(out);
    return figures;
}

BalanceSnapshot balanceSnapshot(DemoStore &store, const std::string &organizationId, LedgerInstant asOf)
{
    BalanceSnapshot snapshot;
    const AccountBook &accounts = store.accountBooks[organizationId];
    std::map<std::string, long long> later;
    for (const AccountBook::Movement &movement : accounts.movements) {
        if (recordedAfter(movement.createdAt, asOf))
            later[movement.accountId] += reportPaise(movement.amount);
    }
    for (const AccountBook::Account &account : accounts.accounts) {
        const long long balance = reportPaise(account.balance) - later[account.id];
        snapshot.accounts.emplace_back(&account, balance);
        snapshot.accountTotal += balance;
    }
    snapshot.outstandingDue = receivableAsOf(store, organizationId, asOf).total();
    snapshot.payables = payableAsOf(store, organizationId, asOf).total();
    snapshot.inventoryValue = stockValueAsOf(store.catalogs[organizationId], asOf);
    snapshot.storeCredit =
        unusedCreditAsOf(store.customerBooks[organizationId], store.billsOf(organizationId), asOf);
    return snapshot;
}

} // namespace devbackend
