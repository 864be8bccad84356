#pragma once

#include "core/reports/inventory_reports_repository.h"
#include "core/reports/report_record_controller.h"

// The stock now by category and by item; no period, so its requests carry no query.
class ItemCategoryWiseController : public ReportRecordController<ReportRepository<ItemCategoryWiseReport>> {
public:
    ItemCategoryWiseController(const InventoryReportsRepository &repository, AuthController &auth, Clock &clock,
                               QObject *parent = nullptr);
};
