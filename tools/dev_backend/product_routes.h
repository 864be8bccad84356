#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /products: the list with search and category filter, barcode look-up, creation, update and
// deletion, and each product's stock ledger and manual adjustments. Store-scoped tokens only.
void registerProductRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
