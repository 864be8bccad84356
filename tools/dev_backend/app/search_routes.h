#pragma once

namespace devbackend {

class RouteTable;

// /search: the store-wide search over the token's store, a case-insensitive substring match in
// four groups of at most 10 hits. Until the catalogue, customer and billing families hold
// records, each store searches a small fixed list of its own. A blank query answers 400 and the
// query "!500" answers 500, so the search page's failures can be seen. Each group only for a
// member who may view its module (products, customers, billing, quotations); a member who may view
// none of them is refused.
void registerSearchRoutes(RouteTable &routes);

} // namespace devbackend
