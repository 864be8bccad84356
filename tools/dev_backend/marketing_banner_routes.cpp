#include "marketing_banner_routes.h"

#include "banner_image.h"
#include "dev_backend.h"
#include "http_util.h"

#include <httplib.h>

namespace devbackend {

namespace {

std::string origin(const httplib::Request &req, const DevBackend &backend)
{
    std::string host = req.get_header_value("Host");
    if (host.empty())
        host = "127.0.0.1:" + std::to_string(backend.port());
    return "http://" + host;
}

Json activeBanner(const DemoStore &store, const std::string &origin)
{
    Json link = origin + "/promo";
    if (store.bannerMode == DemoStore::BannerMode::NoLink)
        link = nullptr;
    else if (store.bannerMode == DemoStore::BannerMode::BadLink)
        link = "file:///etc/hosts";
    return Json{
        {"id", store.bannerId},
        {"imageUrl", origin + "/marketing-banners/images/" + store.bannerId + ".png"},
        {"linkUrl", link},
    };
}

} // namespace

void registerMarketingBannerRoutes(httplib::Server &server, DevBackend &backend)
{
    server.Get("/marketing-banners/active", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        if (!backend.authenticate(req, res))
            return;
        const DemoStore &store = backend.store();
        if (req.get_param_value("platform") != "DESKTOP" || store.bannerMode == DemoStore::BannerMode::None) {
            sendJson(res, 200, Json{{"banner", nullptr}});
            return;
        }
        sendJson(res, 200, Json{{"banner", activeBanner(store, origin(req, backend))}});
    });

    server.Get(R"(/marketing-banners/images/([^/]+)\.png)", [&backend](const httplib::Request &req,
                                                                       httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const DemoStore &store = backend.store();
        if (req.matches[1].str() != store.bannerId || store.bannerMode == DemoStore::BannerMode::BrokenImage) {
            sendError(res, 404, "Not found");
            return;
        }
        res.set_content(reinterpret_cast<const char *>(bannerImagePng), bannerImagePngSize, "image/png");
    });

    server.Post(R"(/marketing-banners/([^/]+)/(impression|click))", [&backend](const httplib::Request &req,
                                                                              httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        if (!backend.authenticate(req, res))
            return;
        const std::optional<Json> body = objectBody(req, res);
        if (!body)
            return;
        DemoStore &store = backend.store();
        const std::string id = req.matches[1].str();
        if (id != store.bannerId) {
            sendError(res, 404, "Banner not found");
            return;
        }
        if (req.matches[2].str() == "impression") {
            ++store.bannerImpressions;
            backend.log("banner " + id + " seen (" + std::to_string(store.bannerImpressions) + " impressions)");
        } else {
            const auto platform = body->find("platform");
            if (platform == body->end() || *platform != "DESKTOP") {
                sendError(res, 422, "platform must be DESKTOP");
                return;
            }
            ++store.bannerClicks;
            backend.log("banner " + id + " clicked (" + std::to_string(store.bannerClicks) + " clicks)");
        }
        sendJson(res, 201, Json::object());
    });

    server.Get("/promo", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("<!doctype html><title>Festive offer</title>"
                        "<h1>Festive offer</h1><p>The development back-end's stand-in for a banner's page.</p>",
                        "text/html; charset=utf-8");
    });
}

} // namespace devbackend
