#include "core/reports/gstr1_report_controller.h"

Gstr1ReportController::Gstr1ReportController(Gstr1ReportRepository repository, AuthController &auth, Clock &clock,
                                             QObject *parent)
    : ReportRecordController(std::move(repository), auth, clock, QStringLiteral("Failed to load GSTR-1."), true,
                             parent)
{
}
