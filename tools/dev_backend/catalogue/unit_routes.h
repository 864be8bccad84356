#pragma once

namespace devbackend {

class RouteTable;

// /units: the store's units of measure, named in lower case and unique ignoring case; a unit in
// use by a product cannot be deleted.
void registerUnitRoutes(RouteTable &routes);

} // namespace devbackend
