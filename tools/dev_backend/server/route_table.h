#pragma once

#include "dev_backend/server/route_access.h"
#include "dev_backend/server/text_fields.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
} // namespace httplib

namespace devbackend {

class DevBackend;
class RouteCall;

// Where the route families register: each route with its access and a handler, and a write route
// with the texts its body carries. The table answers what the access refuses (401, 403 or the
// family's own refusal) and a text its kind does not take (422, see TextFields), holds the
// caller's store's lock (on a route of no store, the accounts lock) for the rest of the call,
// hands the handler the caller and their store, and leaves out of the replies what the access
// withholds from the caller (RouteAccess::withholding).
//
// Records carry versions (see RecordVersions): on the routes of a family that has an edit route,
// every record a reply holds gets its `version`, and a write's own record counts as changed. An
// edit sent with If-Match is refused (409, with the record as it is now) when its record changed
// since it was read.
class RouteTable {
public:
    using Handler = std::function<void(RouteCall &call)>;
    // The record an edit route's path names, as its reads show it; none when there is none.
    using Reader = std::function<std::optional<nlohmann::ordered_json>(RouteCall &call)>;
    // One registered route.
    struct Entry {
        std::string method; // "GET", "POST", "PATCH" or "DELETE"
        std::string pattern;
        RouteAccess access;
        TextFields texts; // on POST and PATCH, the members of its body a person types
    };
    // Looks at every request before it is routed: an answer in its place, or none.
    using Gate = std::function<std::optional<RouteAccess::Refusal>(const std::string &method, const std::string &path)>;

    // Installs the step every request passes before its route: a body that must not be read is
    // refused on the request's head (see request_body_limits.h), then the gate, if any, runs.
    RouteTable(httplib::Server &server, DevBackend &backend);

    // pattern is a regular expression over the whole path; its groups are the call's path parts.
    // A store route without its permission module is a programming error (std::logic_error).
    void get(const std::string &pattern, const RouteAccess &access, Handler handler);
    // texts: the members of the body a person types, by kind (an empty list still checks every
    // string as one line).
    void post(const std::string &pattern, const RouteAccess &access, TextFields texts, Handler handler);
    // current reads the record the edit changes, for the version check and the refusal.
    void patch(const std::string &pattern, const RouteAccess &access, TextFields texts, Handler handler,
               Reader current);
    void remove(const std::string &pattern, const RouteAccess &access, Handler handler);
    // Sets the one gate.
    void beforeRouting(Gate gate);
    // Every route registered so far, in order.
    const std::vector<Entry> &entries() const { return m_entries; }

private:
    enum class Method { Get, Post, Patch, Delete };
    void add(Method method, const std::string &pattern, const RouteAccess &access,
             std::shared_ptr<const TextFields> texts, Handler handler, Reader current = {});

    httplib::Server &m_server;
    DevBackend &m_backend;
    std::shared_ptr<Gate> m_gate;
    // The first path segments of the edit routes ("bills", "organizations").
    std::shared_ptr<std::set<std::string>> m_editedFamilies;
    std::vector<Entry> m_entries;
};

} // namespace devbackend
