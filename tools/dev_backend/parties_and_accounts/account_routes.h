#pragma once

namespace devbackend {

class RouteTable;

// /accounts: the store's bank, cash and cheque accounts, the balance summary, the movements of all
// accounts or of one, creation, update and deletion, manual entries and transfers. Reads need view
// rights on "accounts", changes manage rights.
void registerAccountRoutes(RouteTable &routes);

} // namespace devbackend
