#pragma once

#include "core/reports/account_balance_row.h"

#include <QDateTime>
#include <QList>

// The balance sheet at one instant. The reply's "totalAccountBalance" must be there but is not
// kept.
struct BalanceSheetReport {
    QDateTime asOf;
    QList<AccountBalanceRow> accountBalances;
    double outstandingDue = 0;
    double inventoryValue = 0;
    double totalAssets = 0;
    double storeCreditIssued = 0;
    double totalLiabilities = 0;
    double netWorth = 0;

    // Every key is required; TypeError or FormatError for a reply of another shape.
    static BalanceSheetReport fromJson(const Json &json);
};
