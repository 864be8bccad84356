#include "core/dashboard/dashboard_repository.h"

#include "core/api/api_path.h"
#include "core/api/record_requests.h"

DashboardRepository::DashboardRepository(ApiClient api)
    : m_api(std::move(api))
{
}

QCoro::Task<DashboardSummary> DashboardRepository::getSummary(QString bearerToken) const
{
    return getRecord<DashboardSummary>(m_api, ApiPath{"dashboard", "summary"}, bearerToken);
}
