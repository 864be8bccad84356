#include "core/reports/item_category_wise_controller.h"

ItemCategoryWiseController::ItemCategoryWiseController(const InventoryReportsRepository &repository,
                                                       AuthController &auth, Clock &clock, QObject *parent)
    : ReportRecordController(repository.itemCategoryWise(), auth, clock, QStringLiteral("Failed to load the report."),
                             false, parent)
{
}
