#pragma once

#include "core/reports/gst_report_repository.h"
#include "core/reports/report_record_controller.h"

// The Basic GST report of the chosen period, this month first.
class GstReportController : public ReportRecordController<GstReportRepository> {
public:
    GstReportController(GstReportRepository repository, AuthController &auth, Clock &clock, QObject *parent = nullptr);
};
