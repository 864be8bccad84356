#include "core/reports/financial_dashboard_controller.h"

FinancialDashboardController::FinancialDashboardController(FinancialReportsRepository repository,
                                                           AuthController &auth, Clock &clock, QObject *parent)
    : ReportRecordController(repository.dashboard(), auth, clock,
                             QStringLiteral("Failed to load the financial report."), true, parent)
{
}
