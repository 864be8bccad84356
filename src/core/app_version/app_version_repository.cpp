/*
 * Builds the path and query in the method itself, then leaves sending the GET and decoding the
 * JSON to a free coroutine that holds no reference to the repository.
 */
#include "core/app_version/app_version_repository.h"

#include "core/api/api_path.h"
#include "core/api/query_string.h"

namespace {

QCoro::Task<AppVersionStatus> getStatus(ApiClient api, QString path)
{
    // A failed request or a reply of the wrong shape reaches the caller as an exception when it
    // awaits the task.
    const Json reply = co_await api.get(path);
    co_return AppVersionStatus::fromJson(reply);
}

} // namespace

AppVersionRepository::AppVersionRepository(ApiClient api, QString appVersion)
    : m_api(std::move(api))
    , m_appVersion(std::move(appVersion))
{
}

QCoro::Task<AppVersionStatus> AppVersionRepository::checkStatus(QString platform) const
{
    // The coroutine gets copies, so the repository may go away while the request runs.
    return getStatus(m_api, QueryString()
                                .add(QStringLiteral("version"), m_appVersion)
                                .add(QStringLiteral("platform"), platform)
                                .appendTo(ApiPath{"app-versions", "status"}));
}
