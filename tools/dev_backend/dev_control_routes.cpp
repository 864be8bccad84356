/*
 * Lets a running development back-end be told to answer slowly or fail on purpose. POST
 * /dev/control writes settings into the store's controls, and the pre-routing handler reads them
 * back before a request reaches its route. Both sides take backend.mutex(), since the failure
 * counters change while requests are served. The handlers hold the backend by reference, so it
 * must outlive the server.
 */
#include "dev_control_routes.h"

#include "dev_backend.h"
#include "http_util.h"

#include <httplib.h>

#include <thread>

namespace devbackend {

namespace {

// Gives an empty string on success, otherwise the text that the route sends with 422.
std::string applyControls(DevBackend &backend, const Json &body)
{
    DevControls &controls = backend.store().controls;
    // Reset runs first, so one body can clear the old settings and set new ones.
    if (body.value("reset", false))
        controls = {};
    for (const Json &latency : body.value("latency", Json::array())) {
        if (!latency.is_object() || !latency.value("route", Json()).is_string()
            || !latency.value("ms", Json()).is_number_integer() || latency["ms"].get<int>() < 0)
            return "Each latency needs a route and ms of 0 or more.";
        // A route named again overwrites its delay, so 0 ms turns an earlier delay off.
        controls.latencyMs[latency["route"].get<std::string>()] = latency["ms"].get<int>();
    }
    for (const Json &failure : body.value("failures", Json::array())) {
        if (!failure.is_object() || !failure.value("route", Json()).is_string()
            || !failure.value("status", Json()).is_number_integer() || failure["status"].get<int>() < 400
            || failure["status"].get<int>() > 599 || failure.value("nth", 1) < 1)
            return "Each failure needs a route, an nth of 1 or more and a status from 400 to 599.";
        // The count of requests seen starts at 0 again whenever a route's failure is set.
        controls.failures[failure["route"].get<std::string>()] =
            DevControls::Failure{failure.value("nth", 1), failure["status"].get<int>(), 0, failure.value("repeat", false)};
    }
    if (const auto theme = body.find("invoiceTheme"); theme != body.end()) {
        const std::string id = theme->value("organizationId", "");
        const auto organization = backend.store().organizations.find(id);
        if (organization == backend.store().organizations.end() || !theme->value("theme", Json()).is_string())
            return "invoiceTheme needs a known organizationId and a theme.";
        organization->second.record["invoiceTheme"] = (*theme)["theme"];
    }
    return {};
}

} // namespace

void registerDevControlRoutes(httplib::Server &server, DevBackend &backend)
{
    server.Post("/dev/control", [&backend](const httplib::Request &req, httplib::Response &res) {
        const auto body = objectBody(req, res);
        if (!body)
            return;
        std::lock_guard lock(backend.mutex());
        const std::string refusal = applyControls(backend, *body);
        if (!refusal.empty()) {
            sendError(res, 422, refusal);
            return;
        }
        sendJson(res, 200, Json{{"ok", true}});
    });

    server.set_pre_routing_handler([&backend](const httplib::Request &req, httplib::Response &res) {
        int delay = 0;
        std::optional<int> failWith;
        {
            // The lock ends with this block, before the sleep, so a delayed request does not hold
            // up the others.
            std::lock_guard lock(backend.mutex());
            DevControls &controls = backend.store().controls;
            for (const auto &[route, ms] : controls.latencyMs) {
                // When several patterns match, the longest delay wins: 200 and 500 ms give 500,
                // not 700.
                if (DevControls::matches(route, req.method, req.path))
                    delay = std::max(delay, ms);
            }
            for (auto &[route, failure] : controls.failures) {
                if (!DevControls::matches(route, req.method, req.path))
                    continue;
                ++failure.seen;
                // With nth 3 the third matching request fails; with repeat the sixth and ninth
                // fail too.
                if (failure.seen == failure.nth || (failure.repeat && failure.seen % failure.nth == 0))
                    failWith = failure.status;
            }
        }
        if (delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        // Unhandled passes the request on to its normal route, while Handled ends it with the
        // error set here.
        if (!failWith)
            return httplib::Server::HandlerResponse::Unhandled;
        sendError(res, *failWith, *failWith == 429 ? "Too many requests. Please wait a moment."
                                                   : "The service failed on purpose (development control).");
        return httplib::Server::HandlerResponse::Handled;
    });
}

} // namespace devbackend
