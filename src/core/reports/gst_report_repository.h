#pragma once

#include "core/reports/gst_report.h"
#include "core/reports/report_repository.h"

// The Basic GST report and its exports.
class GstReportRepository : public ReportRepository<GstReport> {
public:
    explicit GstReportRepository(ApiClient api);

    // The report of days (the reports overview asks for it outside the report screen).
    QCoro::Task<GstReport> getGstReport(QString token, ReportDayRange days) const;
};
