#pragma once

namespace devbackend {

class RouteTable;

// /tax-groups and /tax-rules: the tags products carry and the GST rules that price their lines
// (a store default, per category, per product, per group; one rule per target). Every member reads
// them; changes need manage rights on the settings.
void registerTaxRoutes(RouteTable &routes);

} // namespace devbackend
