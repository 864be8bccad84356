#include "core/reports/gst_report_controller.h"

GstReportController::GstReportController(GstReportRepository repository, AuthController &auth, Clock &clock,
                                         QObject *parent)
    : ReportRecordController(std::move(repository), auth, clock, QStringLiteral("Failed to load the GST report."), true,
                             parent)
{
}
