#include "core/reports/gst_report_repository.h"

GstReportRepository::GstReportRepository(ApiClient api)
    : ReportRepository(std::move(api), QStringLiteral("/reports/gst"))
{
}

QCoro::Task<GstReport> GstReportRepository::getGstReport(QString token, ReportDayRange days) const
{
    return getReport(std::move(token), days);
}
