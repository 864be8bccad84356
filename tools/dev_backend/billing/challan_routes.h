#pragma once

namespace devbackend {

class RouteTable;

// GET/POST /delivery-challans, GET /delivery-challans/{id} and POST /delivery-challans/{id}/convert.
void registerChallanRoutes(RouteTable &routes);

} // namespace devbackend
