#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /purchase-orders: the list (newest first, the first 50), creation priced as purchases are,
// conversion into a purchase and deletion. Changes need manage rights on purchases.
void registerPurchaseOrderRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
