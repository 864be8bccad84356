#pragma once

#include "core/api/json.h"
#include "core/dashboard/account_amount.h"
#include "core/dashboard/recent_bill_summary.h"
#include "core/dashboard/sales_figure.h"

#include <QList>

// Every figure of the home dashboard, as the back-end worked it out in one reply.
struct DashboardSummary {
    SalesFigure todaySales;
    SalesFigure monthSales;
    SalesFigure lastMonthSales;
    QList<double> dailySalesThisMonth; // day 1 first
    QList<double> dailySalesLastMonth;
    double totalOutstandingDue = 0;
    double totalStoreCredit = 0;
    qint64 lowStockCount = 0;
    qint64 negativeStockCount = 0;
    double accountsTotalBalance = 0;
    double monthExpenses = 0;
    QList<RecentBillSummary> recentBills; // the back-end's order
    QList<AccountAmount> monthCashFlowByAccount;
    QList<AccountAmount> accountBalances;

    // Every key is required and nothing has a default: TypeError for a missing key, a null or a
    // value of another type (the two stock counts must be JSON integers), FormatError for a
    // recent bill's date that is no instant.
    static DashboardSummary fromJson(const Json &json);
};
