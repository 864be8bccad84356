#pragma once

namespace devbackend {

class RouteTable;

// /products: the list with search and category filter, barcode look-up, creation, update and
// deletion, and each product's stock ledger and manual adjustments. Store-scoped tokens only.
void registerProductRoutes(RouteTable &routes);

} // namespace devbackend
