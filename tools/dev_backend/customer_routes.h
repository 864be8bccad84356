#pragma once

#include "customer_book.h"
#include "http_util.h"

#include <string>

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /customers: the list with search, one customer, creation, update and deletion, and each
// customer's credit notes. Store-scoped tokens only; changes need manage rights on customers.
void registerCustomerRoutes(httplib::Server &server, DevBackend &backend);

// Reads the editable record of a create or update body into customer (trimmed, blank as none,
// GSTIN upper-cased); the error message, or empty.
std::string readCustomer(const Json &body, CustomerBook::Customer &customer);

} // namespace devbackend
