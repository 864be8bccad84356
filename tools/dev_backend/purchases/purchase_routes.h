#pragma once

namespace devbackend {

class RouteTable;

// /purchases: the list with search (supplier name or reference, newest first, the first 50), one
// purchase, the preview of a cart, creation, update and deletion with a reason. Changes need
// manage rights on purchases.
void registerPurchaseRoutes(RouteTable &routes);

} // namespace devbackend
