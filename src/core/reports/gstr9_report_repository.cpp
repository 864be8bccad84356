#include "core/reports/gstr9_report_repository.h"

Gstr9ReportRepository::Gstr9ReportRepository(ApiClient api)
    : ReportRepository(std::move(api), QStringLiteral("/reports/gstr9"))
{
}
