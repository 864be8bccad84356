#pragma once

namespace devbackend {

class RouteTable;

// The two profit reports of a period, each with its CSV and Excel exports; they need view rights
// on sales reports.
// - /reports/billwise-profit: every bill of the period, its revenue the taxable value and its cost
//   of goods sold each line's quantity at the product's purchase price now; its margin the profit
//   over the revenue in percent (0 without revenue); the revenue split into cost and profit.
// - /reports/profit-and-loss: the period's profit and loss figures, revenue by category, the bills
//   behind them as bill-wise rows and the expenses as the expense register's rows.
void registerProfitReportRoutes(RouteTable &routes);

} // namespace devbackend
