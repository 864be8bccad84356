#pragma once

namespace devbackend {

class DevControls;
class RouteTable;

// POST /dev/control, the development controls, served only by a back-end started with them
// (--dev-control): elsewhere the route does not exist (404). No token: a developer drives it.
//   {"latency": [{"route": "GET /bills/*/invoice", "ms": 800}],
//    "failures": [{"route": "GET /bills/*/invoice", "nth": 5, "status": 429, "repeat": false}],
//    "cuts": [{"route": "POST /bills", "nth": 1}],
//    "invoiceTheme": {"organizationId": "org_1", "theme": "classic"},
//    "reset": true}
// A latency holds the request before a worker takes it (see HttpServer::delayBefore), so a slow
// route costs others nothing. A cut lets the route run and then breaks off its reply half-way, as
// a lost connection would. "reset" clears earlier latencies, failures and cuts first. Nothing
// changes unless the whole body is valid (422 otherwise). Also installs the pre-routing step that
// fails the requests asked to fail.
void registerDevControlRoutes(RouteTable &routes, DevControls &controls);

} // namespace devbackend
