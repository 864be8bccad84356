#include "core/reports/sales_register_controller.h"

SalesRegisterController::SalesRegisterController(const SalesPurchaseReportsRepository &repository,
                                                 AuthController &auth, Clock &clock, QObject *parent)
    : ReportRecordController(repository.salesRegister(), auth, clock,
                             QStringLiteral("Failed to load the sales register."), true, parent)
{
}
