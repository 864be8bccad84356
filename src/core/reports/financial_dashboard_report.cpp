#include "core/reports/financial_dashboard_report.h"

#include "core/reports/report_date_time.h"

FinancialDashboardReport FinancialDashboardReport::fromJson(const Json &json)
{
    FinancialDashboardReport report;
    report.from = reportDateTime(json, "from");
    report.to = reportDateTime(json, "to");
    report.profitLoss = ProfitLossReport::fromJson(jsonObject(json, "profitLoss"));
    report.revenueBreakdown = listOf<ChartSliceData>(jsonArray(json, "revenueBreakdown"));
    report.accountBalances = listOf<AccountBalanceRow>(jsonArray(json, "accountBalances"));
    report.totalAccountBalance = jsonDouble(json, "totalAccountBalance");
    report.cashIn = jsonDouble(json, "cashIn");
    report.cashOut = jsonDouble(json, "cashOut");
    report.netCashFlow = jsonDouble(json, "netCashFlow");
    report.outstandingDue = jsonDouble(json, "outstandingDue");
    report.storeCreditOutstanding = jsonDouble(json, "storeCreditOutstanding");
    report.inventoryValue = jsonDouble(json, "inventoryValue");
    report.totalAssets = jsonDouble(json, "totalAssets");
    report.totalLiabilities = jsonDouble(json, "totalLiabilities");
    report.netWorth = jsonDouble(json, "netWorth");
    report.assetBreakdown = listOf<ChartSliceData>(jsonArray(json, "assetBreakdown"));
    return report;
}
