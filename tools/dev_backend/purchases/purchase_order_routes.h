#pragma once

namespace devbackend {

class RouteTable;

// /purchase-orders: the list (newest first, the first 50), creation priced as purchases are,
// conversion into a purchase and deletion. Changes need manage rights on purchases.
void registerPurchaseOrderRoutes(RouteTable &routes);

} // namespace devbackend
