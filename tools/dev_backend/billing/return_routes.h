#pragma once

namespace devbackend {

class RouteTable;

// GET and POST /returns.
void registerReturnRoutes(RouteTable &routes);

} // namespace devbackend
