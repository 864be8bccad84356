#include "core/reports/gstr3b_report_controller.h"

Gstr3bReportController::Gstr3bReportController(Gstr3bReportRepository repository, AuthController &auth, Clock &clock,
                                               QObject *parent)
    : ReportRecordController(std::move(repository), auth, clock, QStringLiteral("Failed to load GSTR-3B."), true,
                             parent)
{
}
