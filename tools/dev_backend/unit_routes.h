#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /units: the store's units of measure, named in lower case and unique ignoring case; a unit in
// use by a product cannot be deleted.
void registerUnitRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
