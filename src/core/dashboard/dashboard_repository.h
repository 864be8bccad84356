#pragma once

#include "core/api/api_client.h"
#include "core/dashboard/dashboard_summary.h"

// The home dashboard's one request. Non-2xx replies raise ApiException; a reply of the wrong
// shape TypeError or FormatError.
class DashboardRepository {
public:
    explicit DashboardRepository(ApiClient api);

    // GET /dashboard/summary with no query.
    QCoro::Task<DashboardSummary> getSummary(QString bearerToken) const;

private:
    ApiClient m_api;
};
