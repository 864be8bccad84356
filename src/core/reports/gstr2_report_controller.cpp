#include "core/reports/gstr2_report_controller.h"

Gstr2ReportController::Gstr2ReportController(Gstr2ReportRepository repository, AuthController &auth, Clock &clock,
                                             QObject *parent)
    : ReportRecordController(std::move(repository), auth, clock, QStringLiteral("Failed to load GSTR-2."), true,
                             parent)
{
}
