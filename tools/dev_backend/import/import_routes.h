#pragma once

namespace devbackend {

class RouteTable;

// /import/{entity}/preview and /import/{entity}: bulk import of the entities that registered
// themselves (products), from an uploaded CSV file. Store-scoped tokens with manage rights on the
// entity's module only.
void registerImportRoutes(RouteTable &routes);

} // namespace devbackend
