#include "core/reports/hsn_sac_report_controller.h"

HsnSacReportController::HsnSacReportController(HsnSacReportRepository repository, AuthController &auth, Clock &clock,
                                               QObject *parent)
    : ReportRecordController(std::move(repository), auth, clock, QStringLiteral("Failed to load the HSN/SAC summary."),
                             true, parent)
{
}
