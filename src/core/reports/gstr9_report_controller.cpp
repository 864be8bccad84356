#include "core/reports/gstr9_report_controller.h"

Gstr9ReportController::Gstr9ReportController(Gstr9ReportRepository repository, AuthController &auth, Clock &clock,
                                             QObject *parent)
    : ReportRecordController(std::move(repository), auth, clock, QStringLiteral("Failed to load GSTR-9."), true,
                             parent)
{
}
