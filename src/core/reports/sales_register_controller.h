#pragma once

#include "core/reports/report_record_controller.h"
#include "core/reports/sales_purchase_reports_repository.h"

// The sales register of the chosen period, this month first.
class SalesRegisterController : public ReportRecordController<ReportRepository<SalesRegisterReport>> {
public:
    SalesRegisterController(const SalesPurchaseReportsRepository &repository, AuthController &auth, Clock &clock,
                            QObject *parent = nullptr);
};
