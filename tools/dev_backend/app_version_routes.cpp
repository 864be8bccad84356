/*
 * Tells a client whether its version is the one blocked version held in the store, read under the
 * back-end's mutex, and if so offers a replacement computed from that version, with a download
 * address that the second route answers with a plain page.
 */
#include "app_version_routes.h"

#include "dev_backend.h"
#include "http_util.h"

#include <httplib.h>

#include <regex>

namespace devbackend {

namespace {

// The version after a blocked one: "1.1.0" gives "1.2.0".
std::string nextMinorVersion(const std::string &version)
{
    // Only the start is anchored, so whatever follows the minor number is dropped, and that number
    // is counted up as a number: "2.9.4" gives "2.10.0". Text that does not start this way gets
    // ".1" appended, so "7" gives "7.1".
    static const std::regex majorMinor(R"(^([0-9]+)\.([0-9]+))");
    std::smatch m;
    if (!std::regex_search(version, m, majorMinor))
        return version + ".1";
    return m[1].str() + "." + std::to_string(std::stol(m[2].str()) + 1) + ".0";
}

} // namespace

void registerAppVersionRoutes(httplib::Server &server, DevBackend &backend)
{
    server.Get("/app-versions/status", [&backend](const httplib::Request &req, httplib::Response &res) {
        const std::string version = req.get_param_value("version");
        const std::string platform = req.get_param_value("platform");
        if (version.empty() || platform.empty()) {
            sendError(res, 400, "version and platform are required");
            return;
        }
        std::lock_guard lock(backend.mutex());
        // The texts must be equal: with "1.1.0" blocked, "1.1" passes. An empty blocked version
        // blocks none.
        if (backend.store().blockedAppVersion.empty() || version != backend.store().blockedAppVersion) {
            sendJson(res, 200, Json{{"isBlocked", false}, {"latestVersion", nullptr}});
            return;
        }
        // The link repeats the host name the client used to get here, so it also works from
        // another machine.
        std::string host = req.get_header_value("Host");
        if (host.empty())
            host = "127.0.0.1:" + std::to_string(backend.port());
        const Json latest{
            {"version", nextMinorVersion(version)},
            {"downloadUrl", "http://" + host + "/downloads/latest"},
            {"releaseNotes", "Fixes the problem that stopped " + version + ".\nFaster bill printing."},
        };
        sendJson(res, 200, Json{{"isBlocked", true}, {"latestVersion", latest}});
    });

    server.Get("/downloads/latest", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("<!doctype html><title>Tessaly download</title>"
                        "<p>The development back-end has no installers; a real back-end links its download page here.</p>",
                        "text/html; charset=utf-8");
    });
}

} // namespace devbackend
