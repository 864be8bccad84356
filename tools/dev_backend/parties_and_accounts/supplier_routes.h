#pragma once

#include "dev_backend/parties_and_accounts/party_routes.h"

namespace devbackend {

class RouteTable;

// /suppliers: the list with search, creation, update and deletion, and a supplier's ledger;
// deleting a supplier keeps its past purchases. Store-scoped tokens only; changes need manage rights on purchases, since
// suppliers have no module of their own.
// What makes the suppliers a party family: their path, module (purchases) and book.
PartyFamily suppliersFamily();

void registerSupplierRoutes(RouteTable &routes);

} // namespace devbackend
