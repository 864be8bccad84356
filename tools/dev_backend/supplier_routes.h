#pragma once

#include "party_routes.h"

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /suppliers: the list with search, creation, update and deletion, and a supplier's ledger;
// deleting a supplier keeps its past purchases. Store-scoped tokens only; changes need manage rights on purchases, since
// suppliers have no module of their own.
// What makes the suppliers a party family: their path, module (purchases) and book.
PartyFamily suppliersFamily();

void registerSupplierRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
