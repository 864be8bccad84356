#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /purchases: the list with search (supplier name or reference, newest first, the first 50), one
// purchase, the preview of a cart, creation, update and deletion with a reason. Changes need
// manage rights on purchases.
void registerPurchaseRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
