#include "core/reports/gstr1_report_repository.h"

Gstr1ReportRepository::Gstr1ReportRepository(ApiClient api)
    : ReportRepository(std::move(api), QStringLiteral("/reports/gstr1"))
{
}
