#pragma once

namespace devbackend {

class RouteTable;

// /auth: one-time codes (printed on the console), the identity-provider code exchange,
// token refresh, the profile, store selection and sign-out; and the stand-in provider's sign-in
// page. POST /auth/logout takes {"refreshToken": …} and, optionally, the access token as bearer,
// ends the sign-in both come from (every token made from it) and answers 204.
void registerAuthRoutes(RouteTable &routes);

} // namespace devbackend
