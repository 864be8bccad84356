#pragma once

namespace devbackend {

class RouteTable;

// /app-versions/status: whether a version may still be used on a platform. Only the store's
// blockedAppVersion is blocked; it is then told of a newer version with release notes and a
// download page, which /downloads/latest serves.
void registerAppVersionRoutes(RouteTable &routes);

} // namespace devbackend
