#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /suppliers: the list with search, creation, update and deletion; deleting a supplier keeps its
// past purchases. Store-scoped tokens only; changes need manage rights on purchases, since
// suppliers have no module of their own.
void registerSupplierRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
