#include "dev_backend/server/dev_control_routes.h"

#include "dev_backend/server/dev_controls.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"

namespace devbackend {

namespace {

// The settings a body asks for, or why it is refused.
std::string readSettings(const Json &body, DevControls::Settings &settings)
{
    for (const Json &latency : body.value("latency", Json::array())) {
        if (!latency.is_object() || !latency.value("route", Json()).is_string()
            || !latency.value("ms", Json()).is_number_integer() || latency["ms"].get<long long>() < 0
            || latency["ms"].get<long long>() > 3600 * 1000)
            return "Each latency needs a route and ms from 0 to 3600000.";
        settings.latencies[latency["route"].get<std::string>()] = std::chrono::milliseconds(latency["ms"].get<long long>());
    }
    for (const Json &failure : body.value("failures", Json::array())) {
        if (!failure.is_object() || !failure.value("route", Json()).is_string()
            || !failure.value("status", Json()).is_number_integer() || failure["status"].get<int>() < 400
            || failure["status"].get<int>() > 599 || !failure.value("nth", Json(1)).is_number_integer()
            || failure.value("nth", 1) < 1)
            return "Each failure needs a route, an nth of 1 or more and a status from 400 to 599.";
        settings.failures[failure["route"].get<std::string>()] =
            DevControls::Failure{failure.value("nth", 1), failure["status"].get<int>(), failure.value("repeat", false)};
    }
    for (const Json &cut : body.value("cuts", Json::array())) {
        if (!cut.is_object() || !cut.value("route", Json()).is_string() || !cut.value("nth", Json(1)).is_number_integer()
            || cut.value("nth", 1) < 1)
            return "Each cut needs a route and an nth of 1 or more.";
        settings.cuts[cut["route"].get<std::string>()] = cut.value("nth", 1);
    }
    return {};
}

void setControls(RouteCall &call, DevControls &controls)
{
    const auto body = call.body();
    if (!body)
        return;
    DevControls::Settings settings;
    if (const std::string refusal = readSettings(*body, settings); !refusal.empty())
        return call.refuse(422, refusal);
    if (!body->value("reset", Json(false)).is_boolean())
        return call.refuse(422, "reset must be true or false.");
    if (const auto theme = body->find("invoiceTheme"); theme != body->end()) {
        const Json id = theme->is_object() ? theme->value("organizationId", Json()) : Json();
        DemoStore::Organization *found = id.is_string() ? call.store().organizations.find(id.get<std::string>()) : nullptr;
        if (!found || !theme->value("theme", Json()).is_string())
            return call.refuse(422, "invoiceTheme needs a known organizationId and a theme.");
        call.withStoreOf(found->id, [&] { found->record["invoiceTheme"] = (*theme)["theme"]; });
    }
    controls.change(settings, body->value("reset", false));
    call.reply(200, Json{{"ok", true}});
}

} // namespace

void registerDevControlRoutes(RouteTable &routes, DevControls &controls)
{
    routes.post("/dev/control", RouteAccess::anyone(), {}, [&controls](RouteCall &call) { setControls(call, controls); });
    routes.beforeRouting(
        [&controls](const std::string &method, const std::string &path) { return controls.failureOf(method, path); });
}

} // namespace devbackend
