#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// GET/POST /delivery-challans, GET /delivery-challans/{id} and POST /delivery-challans/{id}/convert.
void registerChallanRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
