#pragma once

namespace devbackend {

class RouteTable;

// /products: the list with search and category filter, barcode look-up, creation, update and
// deletion, and each product's stock ledger and manual adjustments. Reads need view rights on
// products, changes manage rights; the list is read also by the screens that choose a product
// (billing, quotations, purchases, barcodes, settings' tax rules, inventory reports), the barcode
// look-up by billing.
void registerProductRoutes(RouteTable &routes);

} // namespace devbackend
