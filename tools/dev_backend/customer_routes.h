#pragma once

#include "party_routes.h"

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /customers: the list with search, one customer, creation, update and deletion, and each
// customer's credit notes. Store-scoped tokens only; changes need manage rights on customers.
// What makes the customers a party family: their path, module, book and credit notes.
PartyFamily customersFamily();

void registerCustomerRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
