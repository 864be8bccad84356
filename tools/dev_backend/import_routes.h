#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /import/{entity}/preview and /import/{entity}: bulk import of the entities that registered
// themselves (products), from an uploaded CSV file. Store-scoped tokens with manage rights on the
// entity's module only.
void registerImportRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
