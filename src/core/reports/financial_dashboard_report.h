#pragma once

#include "core/reports/account_balance_row.h"
#include "core/reports/chart_slice_data.h"
#include "core/reports/profit_loss_report.h"

#include <QDateTime>
#include <QList>

// The financial report of a period: its profit and loss, revenue split and cash figures, and a
// snapshot of the shop's worth as of today (receivables, store credit, stock, assets and
// liabilities), whatever the period.
struct FinancialDashboardReport {
    QDateTime from;
    QDateTime to;
    ProfitLossReport profitLoss;
    QList<ChartSliceData> revenueBreakdown;
    QList<AccountBalanceRow> accountBalances;
    double totalAccountBalance = 0;
    double cashIn = 0;
    double cashOut = 0;
    double netCashFlow = 0;
    double outstandingDue = 0;
    double storeCreditOutstanding = 0;
    double inventoryValue = 0;
    double totalAssets = 0;
    double totalLiabilities = 0;
    double netWorth = 0;
    QList<ChartSliceData> assetBreakdown;

    // Every key is required; TypeError or FormatError for a reply of another shape.
    static FinancialDashboardReport fromJson(const Json &json);
};
