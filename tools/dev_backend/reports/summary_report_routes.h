#pragma once

namespace devbackend {

class RouteTable;

// /reports/tax-summary and /reports/profit-loss: the current India Standard Time month's tax
// collected and trading result, without a query or exports. The reports overview reads both, so
// view rights on any report module will do.
void registerSummaryReportRoutes(RouteTable &routes);

} // namespace devbackend
