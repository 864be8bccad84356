#include "core/app_version/app_version_repository.h"

#include "core/api/query_string.h"

AppVersionRepository::AppVersionRepository(ApiClient api, QString appVersion)
    : m_api(std::move(api))
    , m_appVersion(std::move(appVersion))
{
}

QCoro::Task<AppVersionStatus> AppVersionRepository::checkStatus(QString platform) const
{
    // Copies, so the repository may go away while the request runs.
    const ApiClient api = m_api;
    const QString path = QueryString()
                             .add(QStringLiteral("version"), m_appVersion)
                             .add(QStringLiteral("platform"), platform)
                             .appendTo(QStringLiteral("/app-versions/status"));
    const Json reply = co_await api.get(path);
    co_return AppVersionStatus::fromJson(reply);
}
