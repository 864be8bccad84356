#include "core/reports/profit_and_loss_controller.h"

ProfitAndLossController::ProfitAndLossController(SalesPurchaseReportsRepository repository,
                                                 AuthController &auth, Clock &clock, QObject *parent)
    : ReportRecordController(repository.profitAndLoss(), auth, clock,
                             QStringLiteral("Failed to load Profit & Loss."), true, parent)
{
}
