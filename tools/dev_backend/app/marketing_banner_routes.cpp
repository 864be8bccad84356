/*
 * Serves one advertising banner, its picture and the page it links to, and counts how often it is
 * seen and clicked. The store's bannerMode decides what a client gets: no banner, one without a
 * link, one with an unusual link, or one whose picture cannot be loaded. The counters live in the
 * store, and each recorded event is also logged with the new count.
 */
#include "dev_backend/app/marketing_banner_routes.h"

#include "banner_image.h"
#include "dev_backend/dev_backend.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"

namespace devbackend {

namespace {

Json activeBanner(const DemoStore &store, const std::string &origin)
{
    // Modes other than NoLink and BadLink keep this link to the promo page. BadLink gives a file
    // address in place of a web one.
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

void getActiveBanner(RouteCall &call)
{
    const DemoStore &store = call.store();
    // A missing platform is answered like a foreign one: status 200 with a null banner, not an
    // error.
    if (call.param("platform") != "DESKTOP" || store.bannerMode == DemoStore::BannerMode::None) {
        call.reply(200, Json{{"banner", nullptr}});
        return;
    }
    call.reply(200, Json{{"banner", activeBanner(store, call.origin())}});
}

void getBannerImage(RouteCall &call)
{
    const DemoStore &store = call.store();
    // In BrokenImage mode the active banner still names this address, so the client only meets the
    // failure when it loads the picture.
    if (call.pathPart() != store.bannerId || store.bannerMode == DemoStore::BannerMode::BrokenImage) {
        call.refuse(404, "Not found");
        return;
    }
    // The size is passed because a PNG contains zero bytes, at which a string built from the
    // pointer alone would end.
    call.replyContent(200, std::string(reinterpret_cast<const char *>(bannerImagePng), bannerImagePngSize), "image/png");
}

void recordBannerEvent(RouteCall &call)
{
    const std::optional<Json> body = call.body();
    if (!body)
        return;
    DemoStore &store = call.store();
    const std::string id = call.pathPart(1);
    if (id != store.bannerId) {
        call.refuse(404, "Banner not found");
        return;
    }
    // The route pattern lets only impression or click through, so the other branch is a click.
    // Only a click has its platform checked, and that happens before the counter is raised, so a
    // refused click is not counted.
    if (call.pathPart(2) == "impression") {
        ++store.bannerImpressions;
        call.backend().log("banner " + id + " seen (" + std::to_string(store.bannerImpressions) + " impressions)");
    } else {
        const auto platform = body->find("platform");
        if (platform == body->end() || *platform != "DESKTOP") {
            call.refuse(422, "platform must be DESKTOP");
            return;
        }
        ++store.bannerClicks;
        call.backend().log("banner " + id + " clicked (" + std::to_string(store.bannerClicks) + " clicks)");
    }
    call.reply(201, Json::object());
}

void promoPage(RouteCall &call)
{
    call.replyContent(200,
                      "<!doctype html><title>Festive offer</title>"
                      "<h1>Festive offer</h1><p>The development back-end's stand-in for a banner's page.</p>",
                      "text/html; charset=utf-8");
}

} // namespace

void registerMarketingBannerRoutes(RouteTable &routes)
{
    routes.get("/marketing-banners/active", RouteAccess::signedIn(), getActiveBanner);
    routes.get(R"(/marketing-banners/images/([^/]+)\.png)", RouteAccess::anyone(), getBannerImage);
    routes.post(R"(/marketing-banners/([^/]+)/(impression|click))", RouteAccess::signedIn(), {}, recordBannerEvent);
    routes.get("/promo", RouteAccess::anyone(), promoPage);
}

} // namespace devbackend
