#pragma once

#include "dev_backend/parties_and_accounts/party_routes.h"

namespace devbackend {

class RouteTable;

// /customers: the list with search, one customer, creation, update and deletion, and each
// customer's credit notes. Reads need view rights on customers, changes manage rights.
// What makes the customers a party family: their path, module, book and credit notes.
PartyFamily customersFamily();

void registerCustomerRoutes(RouteTable &routes);

} // namespace devbackend
