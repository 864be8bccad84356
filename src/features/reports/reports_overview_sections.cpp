#include "features/reports/reports_overview_sections.h"

#include "core/common/number_format.h"
#include "core/dashboard/dashboard_summary.h"
#include "core/reports/gst_report.h"
#include "core/reports/profit_loss_report.h"

#include <cmath>

QList<ReportsOverviewSection> reportsOverviewSections(const std::optional<DashboardSummary> &summary,
                                                      const std::optional<ProfitLossReport> &profitLoss,
                                                      const std::optional<GstReport> &gst,
                                                      const std::optional<Gstr3bReport> &gstr3b)
{
    using Row = ReportSection::Row;
    QList<ReportsOverviewSection> sections;
    if (summary) {
        sections.append({QStringLiteral("Sales"),
                         {{.label = QStringLiteral("Today"), .value = summary->todaySales.total},
                          {.label = QStringLiteral("This month"), .value = summary->monthSales.total},
                          {.label = QStringLiteral("Last month"), .value = summary->lastMonthSales.total}}});
        sections.append(
            {QStringLiteral("Products"),
             {{.label = QStringLiteral("Low stock"), .value = double(summary->lowStockCount), .isCount = true},
              {.label = QStringLiteral("Negative stock"), .value = double(summary->negativeStockCount), .isCount = true}}});
    }
    if (profitLoss) {
        sections.append(
            {QStringLiteral("Income (trailing 30 days)"),
             {{.label = QStringLiteral("Revenue"), .value = profitLoss->revenue},
              {.label = QStringLiteral("Cost of goods sold"), .value = -profitLoss->costOfGoodsSold},
              {.label = QStringLiteral("Gross profit"), .value = profitLoss->grossProfit, .bold = true},
              {.label = QStringLiteral("Expenses"), .value = -profitLoss->totalExpenses},
              {.label = QStringLiteral("Net profit"), .value = profitLoss->netProfit, .bold = true,
               .signColoured = true}}});
    }
    if (summary) {
        QList<Row> accounts{
            {.label = QStringLiteral("Total balance"), .value = summary->accountsTotalBalance, .bold = true}};
        for (const AccountAmount &account : summary->accountBalances)
            accounts.append({.label = account.accountName, .value = account.amount});
        accounts.append(
            {.label = QStringLiteral("Outstanding due (owed to you)"), .value = summary->totalOutstandingDue});
        accounts.append({.label = QStringLiteral("Store credit issued"), .value = summary->totalStoreCredit});
        sections.append({QStringLiteral("Cash & Bank Accounts"), accounts});
    }
    if (gst) {
        // The net is the one GSTR-3B files: output tax less the credit it allows.
        const bool asFiled = gstr3b && gstr3b->netTaxPayable.total;
        const GstHeadSummary &total = asFiled ? *gstr3b->netTaxPayable.total : gst->total;
        const double net = total.netPayable;
        const QString netLabel = QStringLiteral("Net ") + netPayableDirection(net);
        sections.append(
            {QStringLiteral("Basic GST (trailing 30 days)"),
             {{.label = QStringLiteral("Collected (sales)"), .value = total.collected},
              {.label = asFiled ? GstReturnItc::label() : QStringLiteral("Paid (purchases)"),
               .value = total.paid},
              {.label = netLabel, .value = std::abs(net), .bold = true, .signColoured = true}}});
        sections.append(
            {QStringLiteral("Purchases (trailing 30 days)"),
             {{.label = QStringLiteral("Entries"), .value = double(gst->purchases.rows.size()), .isCount = true},
              {.label = QStringLiteral("Taxable amount"), .value = gst->purchases.totalTaxableAmount},
              {.label = QStringLiteral("GST paid"), .value = gst->purchases.totalGst}}});
    }
    return sections;
}
