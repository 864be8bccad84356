#include "core/reports/hsn_sac_report_repository.h"

HsnSacReportRepository::HsnSacReportRepository(ApiClient api)
    : ReportRepository(std::move(api), QStringLiteral("/reports/hsn-sac-summary"))
{
}
