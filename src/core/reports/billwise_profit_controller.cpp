#include "core/reports/billwise_profit_controller.h"

BillwiseProfitController::BillwiseProfitController(SalesPurchaseReportsRepository repository,
                                                   AuthController &auth, Clock &clock, QObject *parent)
    : ReportRecordController(repository.billwiseProfit(), auth, clock,
                             QStringLiteral("Failed to load billwise profit."), true, parent)
{
}
