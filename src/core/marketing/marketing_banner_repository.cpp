#include "core/marketing/marketing_banner_repository.h"

#include "core/api/api_path.h"

MarketingBannerRepository::MarketingBannerRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<std::optional<ActiveBanner>> MarketingBannerRepository::getActive(QString token) const
{
    // Copies, so the repository may go away while the request runs.
    const ApiClient api = m_api;
    const Json reply = co_await api.get(QStringLiteral("/marketing-banners/active?platform=DESKTOP"), token);
    const Json *banner = jsonOptionalObject(reply, "banner");
    if (!banner)
        co_return std::nullopt;
    co_return ActiveBanner::fromJson(*banner);
}

QCoro::Task<> MarketingBannerRepository::recordImpression(QString token, QString bannerId) const
{
    const ApiClient api = m_api;
    const QString path = ApiPath{QStringLiteral("marketing-banners"), bannerId, QStringLiteral("impression")};
    co_await api.post(path, Json::object(), token);
}

QCoro::Task<> MarketingBannerRepository::recordClick(QString token, QString bannerId) const
{
    const ApiClient api = m_api;
    const QString path = ApiPath{QStringLiteral("marketing-banners"), bannerId, QStringLiteral("click")};
    const Json body{{"platform", "DESKTOP"}};
    co_await api.post(path, body, token);
}
