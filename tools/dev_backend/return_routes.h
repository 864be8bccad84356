#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// GET and POST /returns.
void registerReturnRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
