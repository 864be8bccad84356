#pragma once

namespace devbackend {

class RouteTable;

// /tax-groups and /tax-rules: the tags products carry and the GST rules that price their lines
// (a store default, per category, per product, per group; one rule per target). Reads need view
// rights on the settings or on products (a product's form names its rule); changes manage rights
// on the settings.
void registerTaxRoutes(RouteTable &routes);

} // namespace devbackend
