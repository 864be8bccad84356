#pragma once

#include "dev_backend/server/demo_store.h"
#include "dev_backend/server/route_table.h"
#include "dev_backend/server/store_locks.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace devbackend {

class DevControls;
class HttpServer;

// Whether the back-end serves POST /dev/control, which makes it slow or fail on demand (see
// dev_control_routes.h): only when asked to, by a test or with --dev-control.
enum class DevControlRoute { Closed, Open };

// The development back-end: serves the REST families over HTTP on a loopback address.
// Tests start it in-process with port 0 (an ephemeral port); the executable on 8787.
class DevBackend {
public:
    using Logger = std::function<void(const std::string &line)>;
    using Now = std::function<DemoStore::TimePoint()>;

    explicit DevBackend(DemoStore store = DemoStore::withDemoData(), DevControlRoute controlRoute = DevControlRoute::Closed);
    ~DevBackend();

    DevBackend(const DevBackend &) = delete;
    DevBackend &operator=(const DevBackend &) = delete;

    // Binds host:port (0 picks a free port) and serves on a thread of its own.
    // Returns the bound port, or -1 when the address could not be bound.
    int start(const std::string &host = "127.0.0.1", int port = 0);
    void stop();

    int port() const { return m_port; }
    // "http://" + the host and port it was started on.
    std::string baseUrl() const { return "http://" + m_host + ":" + std::to_string(m_port); }

    // One line per request and the messages meant for the developer (sign-in codes).
    void setLogger(Logger logger);
    // A JSON line per request: method, path, query and headers, and body: a JSON one as sent, of
    // any other only its size. Every body member, query parameter and header whose name may
    // mark a secret (a sign-in code, a token, a verifier, a password, an API key, a cookie, the
    // Authorization header) has its value written as "***", wherever it sits. None by default.
    void setRequestLog(Logger log);
    // A line for the developer's console, written with every control or invisible character
    // shown as its code ("<U+000A>"), so a text from a request can't break, forge or reverse a line.
    void log(const std::string &line);
    // A message the developer must not miss in the console (a sign-in code), in a frame of its
    // own, written as log() writes.
    void notice(const std::string &message);

    // The back-end's clock (code and token expiry); tests move it.
    void setNow(Now now);
    DemoStore::TimePoint now() const { return m_now(); }

    // The data, for handlers and for tests that set up or inspect state, under the locks that
    // guard each part (see DemoStore and StoreLocks).
    DemoStore &store() { return m_store; }
    // One store's lock, as its requests take it; counted as waiting meanwhile, so that a long
    // handler of the store can see that others wait (StoreLocks::othersWaiting) and let them in.
    std::unique_lock<std::mutex> lockStore(const std::string &organizationId) { return m_storeLocks.lock(organizationId); }
    StoreLocks &storeLocks() { return m_storeLocks; }
    // The lock of what all stores share: users, memberships, tokens and codes. Held briefly, never
    // while waiting for a store's lock.
    std::unique_lock<std::mutex> lockAccounts() { return std::unique_lock(m_accountsMutex); }

    // The development controls, when the control route is open; null otherwise.
    DevControls *devControls() { return m_devControls.get(); }

    // Every route it serves, with who may call it, in the order registered.
    const std::vector<RouteTable::Entry> &routes() const { return m_routes; }

    // The access token of the request, or nothing after answering 401. Hold the accounts lock.
    std::optional<DemoStore::AccessToken> authenticate(const httplib::Request &req, httplib::Response &res);
    // What a bearer token stands for while it is valid; takes the accounts lock.
    std::optional<DemoStore::AccessToken> accessTokenOf(const std::string &token);

private:
    void registerRoutes();

    std::unique_ptr<HttpServer> m_server;
    std::unique_ptr<DevControls> m_devControls;
    std::vector<RouteTable::Entry> m_routes;
    int m_port = -1;
    std::string m_host;
    DemoStore m_store;
    StoreLocks m_storeLocks;
    std::mutex m_accountsMutex;
    std::mutex m_logMutex;
    Logger m_logger;
    std::mutex m_requestLogMutex;
    Logger m_requestLog;
    Now m_now;
};

} // namespace devbackend
