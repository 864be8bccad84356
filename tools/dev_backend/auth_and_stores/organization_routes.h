#pragma once

namespace devbackend {

class RouteTable;

// /organizations: the user's memberships, the token's store (read and update), store creation
// and the logo upload, which the back-end then serves itself.
void registerOrganizationRoutes(RouteTable &routes);

} // namespace devbackend
