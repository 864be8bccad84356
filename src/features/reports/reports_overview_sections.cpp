#include "features/reports/reports_overview_sections.h"

#include "core/common/number_format.h"
#include "core/dashboard/dashboard_summary.h"
#include "core/reports/gst_report.h"
#include "core/reports/profit_loss_report.h"

#include <cmath>

QList<ReportsOverviewSection> reportsOverviewSections(const DashboardSummary &summary,
                                                      const ProfitLossReport &profitLoss, const GstReport &gst)
{
    using Row = ReportSection::Row;
    QList<Row> accounts{{.label = QStringLiteral("Total balance"), .value = summary.accountsTotalBalance, .bold = true}};
    for (const AccountAmount &account : summary.accountBalances)
        accounts.append({.label = account.accountName, .value = account.amount});
    accounts.append({.label = QStringLiteral("Outstanding due (owed to you)"), .value = summary.totalOutstandingDue});
    accounts.append({.label = QStringLiteral("Store credit issued"), .value = summary.totalStoreCredit});

    const double net = gst.total.netPayable;
    const QString netLabel = isRefundableNet(net) ? QStringLiteral("Net refundable / carried forward")
                                                  : QStringLiteral("Net payable");
    return {
        {QStringLiteral("Sales"),
         {{.label = QStringLiteral("Today"), .value = summary.todaySales.total},
          {.label = QStringLiteral("This month"), .value = summary.monthSales.total},
          {.label = QStringLiteral("Last month"), .value = summary.lastMonthSales.total}}},
        {QStringLiteral("Products"),
         {{.label = QStringLiteral("Low stock"), .value = double(summary.lowStockCount), .isCount = true},
          {.label = QStringLiteral("Negative stock"), .value = double(summary.negativeStockCount), .isCount = true}}},
        {QStringLiteral("Income (trailing 30 days)"),
         {{.label = QStringLiteral("Revenue"), .value = profitLoss.revenue},
          {.label = QStringLiteral("Cost of goods sold"), .value = -profitLoss.costOfGoodsSold},
          {.label = QStringLiteral("Gross profit"), .value = profitLoss.grossProfit, .bold = true},
          {.label = QStringLiteral("Expenses"), .value = -profitLoss.totalExpenses},
          {.label = QStringLiteral("Net profit"), .value = profitLoss.netProfit, .bold = true, .signColoured = true}}},
        {QStringLiteral("Cash & Bank Accounts"), accounts},
        {QStringLiteral("Basic GST (trailing 30 days)"),
         {{.label = QStringLiteral("Collected (sales)"), .value = gst.total.collected},
          {.label = QStringLiteral("Paid (purchases)"), .value = gst.total.paid},
          {.label = netLabel, .value = std::abs(net), .bold = true, .signColoured = true}}},
        {QStringLiteral("Purchases (trailing 30 days)"),
         {{.label = QStringLiteral("Entries"), .value = double(gst.purchases.rows.size()), .isCount = true},
          {.label = QStringLiteral("Taxable amount"), .value = gst.purchases.totalTaxableAmount},
          {.label = QStringLiteral("GST paid"), .value = gst.purchases.totalGst}}},
    };
}
