#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// GET and POST /purchase-returns.
void registerPurchaseReturnRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
