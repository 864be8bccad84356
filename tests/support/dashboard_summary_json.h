#pragma once

#include <nlohmann/json.hpp>

#include <string>

// A dashboard summary reply as the back-end writes it, for tests and benchmarks: days of daily
// sales in each month, bills recent bills (every third a walk-in, statuses PAID, PARTIAL and
// UNPAID in turn) and accounts accounts in both account lists.
inline nlohmann::ordered_json dashboardSummaryJson(int days = 3, int bills = 2, int accounts = 2)
{
    using Json = nlohmann::ordered_json;
    Json thisMonth = Json::array(), lastMonth = Json::array();
    for (int day = 0; day < days; ++day) {
        thisMonth.push_back(100.5 * (day + 1));
        lastMonth.push_back(90 * (day + 1));
    }
    Json recent = Json::array();
    const char *statuses[] = {"PAID", "PARTIAL", "UNPAID"};
    for (int i = 0; i < bills; ++i) {
        const std::string number = std::to_string(i + 1);
        recent.push_back(Json{{"id", "bill_" + number},
                              {"invoiceNumber", "INV-00000" + number},
                              {"customerName", i % 3 == 2 ? Json(nullptr) : Json("Customer " + number)},
                              {"grandTotal", 1180.5 + i},
                              {"dueAmount", i % 3 == 0 ? 0.0 : 100.0},
                              {"paymentStatus", statuses[i % 3]},
                              {"billDate", "2025-05-10T05:30:00.000Z"}});
    }
    Json received = Json::array(), balances = Json::array();
    for (int i = 0; i < accounts; ++i) {
        const std::string number = std::to_string(i + 1);
        received.push_back(Json{{"accountId", "acc_" + number}, {"accountName", "Account " + number}, {"amount", 500 + i}});
        balances.push_back(Json{{"accountId", "acc_" + number}, {"accountName", "Account " + number}, {"amount", 2500.25 * (i + 1)}});
    }
    return Json{{"todaySales", {{"count", 2}, {"total", 1500.5}}},
                {"monthSales", {{"count", 12}, {"total", 25000}}},
                {"lastMonthSales", {{"count", 9}, {"total", 19000.75}}},
                {"dailySalesThisMonth", thisMonth},
                {"dailySalesLastMonth", lastMonth},
                {"totalOutstandingDue", 4200.5},
                {"totalStoreCredit", 300},
                {"lowStockCount", 4},
                {"negativeStockCount", 2},
                {"accountsTotalBalance", 98000.75},
                {"monthExpenses", 12000},
                {"recentBills", recent},
                {"monthCashFlowByAccount", received},
                {"accountBalances", balances}};
}
