#include "core/reports/gstr3b_report_repository.h"

Gstr3bReportRepository::Gstr3bReportRepository(ApiClient api)
    : ReportRepository(std::move(api), QStringLiteral("/reports/gstr3b"))
{
}
