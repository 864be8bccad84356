#pragma once

namespace devbackend {

class RouteTable;

// /dashboard/summary: the home dashboard's figures in one reply, worked out from the store's
// bills, credit notes, products, accounts and expenses over India Standard Time days. Members
// without view rights on the dashboard are refused.
void registerDashboardRoutes(RouteTable &routes);

} // namespace devbackend
