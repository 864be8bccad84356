#include "core/marketing/marketing_banner_models.h"

ActiveBanner ActiveBanner::fromJson(const Json &json)
{
    ActiveBanner banner;
    banner.id = jsonString(json, "id");
    banner.imageUrl = jsonString(json, "imageUrl");
    banner.linkUrl = jsonOptionalString(json, "linkUrl");
    return banner;
}
