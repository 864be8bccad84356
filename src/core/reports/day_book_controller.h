#pragma once

#include "core/reports/report_record_controller.h"
#include "core/reports/sales_purchase_reports_repository.h"

// The day book of the chosen period, this month first.
class DayBookController : public ReportRecordController<ReportRepository<DayBookReport>> {
public:
    DayBookController(const SalesPurchaseReportsRepository &repository, AuthController &auth, Clock &clock,
                      QObject *parent = nullptr);
};
