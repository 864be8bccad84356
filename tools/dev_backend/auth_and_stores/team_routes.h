#pragma once

namespace devbackend {

class RouteTable;

// /team: the store's members (owner first, then in joining order) and its access presets, the
// four built-in roles and the store's saved ones. Inviting, changing and removing access and
// saving a preset need manage rights on team, and nobody hands out a level above their own on
// any module, nor changes or removes a member holding one; the owner's row and one's own row
// cannot be changed or removed. A preset's name is one per store, ignoring case and the spaces
// around it: a name in use is refused, never replaced.
void registerTeamRoutes(RouteTable &routes);

} // namespace devbackend
