#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /marketing-banners: the desktop's active banner (its picture under /marketing-banners/images/
// and its link to /promo), and the impressions and clicks the app records, counted and logged.
void registerMarketingBannerRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
