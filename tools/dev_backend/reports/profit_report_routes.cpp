#include "dev_backend/reports/profit_report_routes.h"

#include "dev_backend/reports/business_records.h"
#include "dev_backend/reports/financial_ledger.h"
#include "dev_backend/reports/report_days.h"
#include "dev_backend/reports/report_route.h"
#include "dev_backend/server/route_call.h"

namespace devbackend {

namespace {

const std::vector<std::string> billwiseProfitHeaders = {"Date",     "Invoice #",  "Customer",    "Revenue (₹)",
                                                        "COGS (₹)", "Profit (₹)", "Margin %"};

std::vector<ReportSheet::Cell> billwiseProfitSheetRow(LedgerInstant at, const Json &row)
{
    const Json &customer = row["customerName"];
    return {ReportSheet::text(istDateText(at)),
            ReportSheet::text(row["invoiceNumber"].get<std::string>()),
            ReportSheet::text(customer.is_string() ? customer.get<std::string>() : "Walk-in"),
            ReportSheet::money(recordPaise(row, "revenue")),
            ReportSheet::money(recordPaise(row, "cogs")),
            ReportSheet::money(recordPaise(row, "profit")),
            ReportSheet::number(row["marginPercent"].get<double>())};
}

ReportOutput billwiseProfit(RouteCall &call, LedgerInstant from, LedgerInstant to)
{
    const CatalogStore &catalog = call.catalog();
    ReportOutput output;
    output.sheet.headers = billwiseProfitHeaders;
    Json rows = Json::array();
    BillProfit total;
    for (const auto &[at, bill] : billsOfPeriod(call.bills(), from, to)) {
        const BillProfit profit = billProfitOf(catalog, *bill);
        rows.push_back(billwiseProfitRow(*bill, profit));
        output.sheet.rows.push_back(billwiseProfitSheetRow(at, rows.back()));
        total.revenue += profit.revenue;
        total.cogs += profit.cogs;
    }
    output.sheet.rows.push_back({ReportSheet::text("Total"), ReportSheet::text(""), ReportSheet::text(""),
                                 ReportSheet::money(total.revenue), ReportSheet::money(total.cogs),
                                 ReportSheet::money(total.profit()), ReportSheet::text("")});
    output.reply = Json{
        {"from", isoInstant(from)},
        {"to", isoInstant(to)},
        {"rows", rows},
        {"totalRevenue", reportRupees(total.revenue)},
        {"totalCogs", reportRupees(total.cogs)},
        {"totalProfit", reportRupees(total.profit())},
        // Cost and profit: the revenue split in two, so the ring's total is the revenue.
        {"profitBreakdown", chartSlices({{"COGS", total.cogs}, {"Profit", total.profit()}})},
    };
    return output;
}

ReportOutput profitAndLoss(RouteCall &call, LedgerInstant from, LedgerInstant to)
{
    const CatalogStore &catalog = call.catalog();
    const ExpenseBook &expenses = call.expenses();
    const ProfitLossFigures figures = profitLossFigures(call.bills(), catalog, expenses, from, to);
    ReportOutput output;
    output.sheet.headers = billwiseProfitHeaders;
    Json revenue = Json::array();
    for (const auto &[at, bill] : billsOfPeriod(call.bills(), from, to)) {
        revenue.push_back(billwiseProfitRow(*bill, billProfitOf(catalog, *bill)));
        output.sheet.rows.push_back(billwiseProfitSheetRow(at, revenue.back()));
    }
    Json spent = Json::array();
    for (const auto &[at, expense] : expensesOfPeriod(expenses, from, to)) {
        spent.push_back(expenseRow(expenses, *expense));
        output.sheet.rows.push_back({ReportSheet::text(istDateText(at)), ReportSheet::text("Expense"),
                                     ReportSheet::text(expenseCategoryOf(expenses, *expense)), ReportSheet::text(""),
                                     ReportSheet::text(""), ReportSheet::money(-recordPaise(spent.back(), "amount")),
                                     ReportSheet::text("")});
    }
    const std::pair<const char *, long long> lines[] = {{"Revenue", figures.revenue},
                                                        {"Cost of goods sold", figures.costOfGoodsSold},
                                                        {"Gross profit", figures.grossProfit()},
                                                        {"Expenses", figures.expenses},
                                                        {"Net profit", figures.netProfit()}};
    for (const auto &[label, paise] : lines) {
        output.sheet.rows.push_back({ReportSheet::text(label), ReportSheet::text(""), ReportSheet::text(""),
                                     ReportSheet::text(""), ReportSheet::text(""), ReportSheet::money(paise),
                                     ReportSheet::text("")});
    }
    output.reply = Json{
        {"profitLoss", figures.json(from, to)},
        {"revenueBreakdown", chartSlices(figures.revenueByCategory)},
        {"revenueTransactions", revenue},
        {"expenseTransactions", spent},
    };
    return output;
}

} // namespace

void registerProfitReportRoutes(RouteTable &routes)
{
    const RouteAccess access = RouteAccess::view("reportsSales", "You do not have permission to view sales reports.");
    registerDatedReport(routes, "/reports/billwise-profit", access, billwiseProfit);
    registerDatedReport(routes, "/reports/profit-and-loss", access, profitAndLoss);
}

} // namespace devbackend
