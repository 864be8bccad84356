#include "core/reports/balance_sheet_lines.h"

QList<BalanceSheetLine> balanceSheetAssetLines(const BalanceSheetReport &report)
{
    QList<BalanceSheetLine> lines;
    lines.reserve(report.accountBalances.size() + 3);
    for (const AccountBalanceRow &account : report.accountBalances)
        lines.append({account.accountName, account.balance});
    lines.append({QStringLiteral("Accounts Receivable"), report.outstandingDue});
    lines.append({QStringLiteral("Inventory (at cost)"), report.inventoryValue});
    lines.append({QStringLiteral("Total Assets"), report.totalAssets, true});
    return lines;
}

QList<BalanceSheetLine> balanceSheetLiabilityLines(const BalanceSheetReport &report)
{
    return {{QStringLiteral("Store Credit Issued"), report.storeCreditIssued},
            {QStringLiteral("Total Liabilities"), report.totalLiabilities, true}};
}
