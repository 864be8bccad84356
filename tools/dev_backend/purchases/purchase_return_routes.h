#pragma once

namespace devbackend {

class RouteTable;

// GET and POST /purchase-returns.
void registerPurchaseReturnRoutes(RouteTable &routes);

} // namespace devbackend
