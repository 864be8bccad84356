#pragma once

namespace devbackend {

class RouteTable;

// /reports/tax-summary and /reports/profit-loss: the tax collected and the trading result of the
// India Standard Time day 30 days back through today, without a query (one is refused) or
// exports. The tax summary needs view rights on GST reports, the profit on sales reports.
void registerSummaryReportRoutes(RouteTable &routes);

} // namespace devbackend
