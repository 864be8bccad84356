/*
 * Tells an app whether its version is blocked and, if so, points it to a newer one. The verdict
 * depends on the store's blockedAppVersion alone; the newer version number is worked out from the
 * blocked one, and its download link leads to the small page served here. Both routes are open to
 * callers who are not signed in.
 */
#include "dev_backend/app/app_version_routes.h"

#include "dev_backend/dev_backend.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"
#include "dev_backend/server/text_checks.h"


namespace devbackend {

namespace {

// The version after a blocked one: "1.1.0" gives "1.2.0".
std::string nextMinorVersion(const std::string &version)
{
    const std::size_t major = digitRun(version);
    const std::size_t minor = major > 0 && version.size() > major && version[major] == '.' ? digitRun(version, major + 1) : 0;
    // Without a number after the first dot there is nothing to raise, so "3" gives "3.1".
    // Otherwise the minor part is raised as a number and not as text: "2.9.4" gives "2.10.0".
    if (minor == 0)
        return version + ".1";
    return version.substr(0, major) + "." + std::to_string(std::stol(version.substr(major + 1, minor)) + 1) + ".0";
}

void versionStatus(RouteCall &call)
{
    const std::string version = call.param("version").value_or("");
    const std::string platform = call.param("platform").value_or("");
    // The platform must be given but does not affect the answer.
    if (version.empty() || platform.empty()) {
        call.refuse(400, "version and platform are required");
        return;
    }
    const std::string &blocked = call.store().blockedAppVersion;
    // The whole text must match: with "1.1.0" blocked, "1.1" is still allowed.
    if (blocked.empty() || version != blocked) {
        call.reply(200, Json{{"isBlocked", false}, {"latestVersion", nullptr}});
        return;
    }
    // The link reuses the host the client called, so it also works from another machine. Loopback
    // is only the fallback for a request without a Host header.
    std::string host = call.header("Host");
    if (host.empty())
        host = "127.0.0.1:" + std::to_string(call.backend().port());
    const Json latest{
        {"version", nextMinorVersion(version)},
        {"downloadUrl", "http://" + host + "/downloads/latest"},
        {"releaseNotes", "Fixes the problem that stopped " + version + ".\nFaster bill printing."},
    };
    call.reply(200, Json{{"isBlocked", true}, {"latestVersion", latest}});
}

void downloadPage(RouteCall &call)
{
    call.replyContent(200,
                      "<!doctype html><title>Tessaly download</title>"
                      "<p>The development back-end has no installers; a real back-end links its download page here.</p>",
                      "text/html; charset=utf-8");
}

} // namespace

void registerAppVersionRoutes(RouteTable &routes)
{
    routes.get("/app-versions/status", RouteAccess::anyone(), versionStatus);
    routes.get("/downloads/latest", RouteAccess::anyone(), downloadPage);
}

} // namespace devbackend
