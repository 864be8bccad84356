#pragma once

namespace devbackend {

class RouteTable;

// /reports/tax-summary and /reports/profit-loss: the tax collected and the trading result of the
// India Standard Time day 30 days back through today, without a query (one is refused) or
// exports. The reports overview reads both, so view rights on any report module will do.
void registerSummaryReportRoutes(RouteTable &routes);

} // namespace devbackend
