#pragma once

#include "core/reports/report_record_controller.h"
#include "core/reports/sales_purchase_reports_repository.h"

// The purchase register of the chosen period, this month first.
class PurchaseRegisterController : public ReportRecordController<ReportRepository<PurchaseRegisterReport>> {
public:
    PurchaseRegisterController(const SalesPurchaseReportsRepository &repository, AuthController &auth, Clock &clock,
                               QObject *parent = nullptr);
};
