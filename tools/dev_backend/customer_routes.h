#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /customers: the list with search, one customer, creation, update and deletion, and each
// customer's credit notes. Store-scoped tokens only; changes need manage rights on customers.
void registerCustomerRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
