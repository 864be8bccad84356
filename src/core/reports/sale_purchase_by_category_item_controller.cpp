#include "core/reports/sale_purchase_by_category_item_controller.h"

SalePurchaseByCategoryItemController::SalePurchaseByCategoryItemController(
    const InventoryReportsRepository &repository, AuthController &auth, Clock &clock, QObject *parent)
    : ReportRecordController(repository.salePurchaseByCategoryItem(), auth, clock,
                             QStringLiteral("Failed to load the report."), true, parent)
{
}
