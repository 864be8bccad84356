#pragma once

namespace devbackend {

class RouteTable;

// /units: the store's units of measure, named in lower case and unique ignoring case; a unit in
// use by a product cannot be deleted. Reads need view rights on products or on the settings,
// changes manage rights on either.
void registerUnitRoutes(RouteTable &routes);

} // namespace devbackend
