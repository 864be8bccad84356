#include "core/reports/gstr2_report_repository.h"

Gstr2ReportRepository::Gstr2ReportRepository(ApiClient api)
    : ReportRepository(std::move(api), QStringLiteral("/reports/gstr2"))
{
}
