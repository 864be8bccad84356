#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /organizations: the user's memberships, the token's store (read and update), store creation
// and the logo upload, which the back-end then serves itself.
void registerOrganizationRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
