#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /accounts: the store's bank, cash and cheque accounts, the balance summary, the movements of all
// accounts or of one, creation, update and deletion, manual entries and transfers. Reads need view
// rights on "accounts", changes manage rights.
void registerAccountRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
