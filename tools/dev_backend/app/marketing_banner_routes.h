#pragma once

namespace devbackend {

class RouteTable;

// /marketing-banners: the desktop's active banner (its picture under /marketing-banners/images/
// and its link to /promo), and the impressions and clicks the app records, counted and logged.
void registerMarketingBannerRoutes(RouteTable &routes);

} // namespace devbackend
