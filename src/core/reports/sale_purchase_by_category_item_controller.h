#pragma once

#include "core/reports/inventory_reports_repository.h"
#include "core/reports/report_record_controller.h"

// What was sold against what was bought in the chosen period, by category and by item.
class SalePurchaseByCategoryItemController
    : public ReportRecordController<ReportRepository<SalePurchaseByCategoryItemReport>> {
public:
    SalePurchaseByCategoryItemController(const InventoryReportsRepository &repository, AuthController &auth,
                                         Clock &clock, QObject *parent = nullptr);
};
