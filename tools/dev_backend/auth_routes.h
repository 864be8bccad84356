#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /auth: one-time codes (printed on the console), the identity-provider code exchange,
// token refresh, the profile and store selection; and the stand-in provider's sign-in page.
void registerAuthRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
