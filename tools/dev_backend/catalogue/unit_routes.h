#pragma once

namespace devbackend {

class RouteTable;

// /units: the store's units of measure, named in lower case and unique ignoring case; a unit in
// use by a product cannot be deleted. Changes need manage rights on products or on the settings.
void registerUnitRoutes(RouteTable &routes);

} // namespace devbackend
