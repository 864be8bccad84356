#include "core/reports/balance_sheet_controller.h"

BalanceSheetController::BalanceSheetController(FinancialReportsRepository repository,
                                               AuthController &auth, Clock &clock, QObject *parent)
    : ReportRecordController(repository.balanceSheet(), auth, clock,
                             QStringLiteral("Failed to load the balance sheet."), true, parent)
{
}
