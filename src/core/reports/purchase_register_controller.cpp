#include "core/reports/purchase_register_controller.h"

PurchaseRegisterController::PurchaseRegisterController(const SalesPurchaseReportsRepository &repository,
                                                       AuthController &auth, Clock &clock, QObject *parent)
    : ReportRecordController(repository.purchaseRegister(), auth, clock,
                             QStringLiteral("Failed to load the purchase register."), true, parent)
{
}
