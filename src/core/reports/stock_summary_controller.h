#pragma once

#include "core/reports/inventory_reports_repository.h"
#include "core/reports/report_record_controller.h"

// Every product's stock now; no period, so its requests carry no query.
class StockSummaryController : public ReportRecordController<ReportRepository<StockSummaryReport>> {
public:
    StockSummaryController(InventoryReportsRepository repository, AuthController &auth, Clock &clock,
                           QObject *parent = nullptr);
};
