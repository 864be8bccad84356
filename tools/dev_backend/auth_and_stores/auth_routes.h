#pragma once

namespace devbackend {

class RouteTable;

// /auth: one-time codes (printed on the console), the identity-provider code exchange,
// token refresh, the profile and store selection; and the stand-in provider's sign-in page.
void registerAuthRoutes(RouteTable &routes);

} // namespace devbackend
