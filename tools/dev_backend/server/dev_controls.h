#pragma once

#include "dev_backend/server/route_access.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace devbackend {

// Misbehaviour on demand for trying the client against a slow or failing service, set through
// POST /dev/control when the back-end was started with it. A route is a method and a path in
// which "*" stands for one segment: "GET /bills/*/invoice". Read by the listener's thread (the
// latencies) and by the workers, so every member function takes the controls' own lock.
class DevControls {
public:
    struct Failure {
        int nth = 1;       // the nth matching request after the setting fails
        int status = 500;
        bool repeat = false; // every nth request, not just the first nth
    };
    // What one call of POST /dev/control asks for, by route. A cut lets the nth matching request's
    // route run and then breaks its reply off half-way: what the route did stays done, the caller
    // gets half a body and a closed connection.
    struct Settings {
        std::map<std::string, std::chrono::milliseconds> latencies;
        std::map<std::string, Failure> failures;
        std::map<std::string, int> cuts; // the nth matching request
    };

    // Adds settings to those in force, replacing a route's own; reset clears them all first.
    void change(const Settings &settings, bool reset);

    // How long the request is to wait before it is served.
    std::chrono::milliseconds latencyOf(std::string_view method, std::string_view path) const;
    // The refusal that takes the request's place, if any; counts the request.
    std::optional<RouteAccess::Refusal> failureOf(const std::string &method, const std::string &path);
    // Whether the reply to this request is to be cut off; counts the request.
    bool cutsReply(const std::string &method, const std::string &path);

    // Whether method and path fall under route.
    static bool matches(std::string_view route, std::string_view method, std::string_view path);

private:
    struct Counted {
        Failure failure;
        int seen = 0;
    };
    struct Cut {
        int nth = 1;
        int seen = 0;
    };

    mutable std::mutex m_mutex;
    std::map<std::string, std::chrono::milliseconds> m_latencies;
    std::map<std::string, Counted> m_failures;
    std::map<std::string, Cut> m_cuts;
};

} // namespace devbackend
