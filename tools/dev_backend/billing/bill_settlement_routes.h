#pragma once

namespace devbackend {

class RouteTable;

// What settles a bill's due: POST /bills/{id}/payments (into a money account), /reminders and
// /apply-credit-note (a credit note of the bill's customer). Each needs manage rights on billing.
void registerBillSettlementRoutes(RouteTable &routes);

} // namespace devbackend
