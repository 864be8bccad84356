#include "core/reports/cashflow_controller.h"

CashflowController::CashflowController(const FinancialReportsRepository &repository, AuthController &auth,
                                       Clock &clock, QObject *parent)
    : ReportRecordController(repository.cashflow(), auth, clock, QStringLiteral("Failed to load the cash flow report."),
                             true, parent)
{
}
