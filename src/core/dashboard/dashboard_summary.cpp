#include "core/dashboard/dashboard_summary.h"

namespace {

QList<double> dashboardAmounts(const Json &object, std::string_view key)
{
    const Json &array = jsonArray(object, key);
    QList<double> amounts;
    amounts.reserve(qsizetype(array.size()));
    for (const Json &value : array) {
        if (!value.is_number())
            throw TypeError(QStringLiteral("Expected a list of numbers"));
        amounts.append(value.get<double>());
    }
    return amounts;
}

} // namespace

DashboardSummary DashboardSummary::fromJson(const Json &json)
{
    DashboardSummary summary;
    summary.todaySales = SalesFigure::fromJson(jsonObject(json, "todaySales"));
    summary.monthSales = SalesFigure::fromJson(jsonObject(json, "monthSales"));
    summary.lastMonthSales = SalesFigure::fromJson(jsonObject(json, "lastMonthSales"));
    summary.dailySalesThisMonth = dashboardAmounts(json, "dailySalesThisMonth");
    summary.dailySalesLastMonth = dashboardAmounts(json, "dailySalesLastMonth");
    summary.totalOutstandingDue = jsonDouble(json, "totalOutstandingDue");
    summary.totalStoreCredit = jsonDouble(json, "totalStoreCredit");
    summary.lowStockCount = jsonInt(json, "lowStockCount");
    summary.negativeStockCount = jsonInt(json, "negativeStockCount");
    summary.accountsTotalBalance = jsonDouble(json, "accountsTotalBalance");
    summary.monthExpenses = jsonDouble(json, "monthExpenses");
    summary.recentBills = listOf<RecentBillSummary>(jsonArray(json, "recentBills"));
    summary.monthCashFlowByAccount = listOf<AccountAmount>(jsonArray(json, "monthCashFlowByAccount"));
    summary.accountBalances = listOf<AccountAmount>(jsonArray(json, "accountBalances"));
    return summary;
}
