#pragma once

#include "core/api/api_client.h"
#include "core/marketing/marketing_banner_models.h"

#include <QString>

#include <qcorotask.h>

#include <optional>

// The /marketing-banners family; every call carries the bearer token.
class MarketingBannerRepository {
public:
    explicit MarketingBannerRepository(ApiClient api);

    // The banner active for the desktop, or none when the reply's "banner" is absent or null.
    QCoro::Task<std::optional<ActiveBanner>> getActive(QString token) const;
    QCoro::Task<> recordImpression(QString token, QString bannerId) const;
    QCoro::Task<> recordClick(QString token, QString bannerId) const;

private:
    ApiClient m_api;
};
