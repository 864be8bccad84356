#pragma once

#include "core/reports/report_record_controller.h"
#include "core/reports/sales_purchase_reports_repository.h"

// The expense register of the chosen period, this month first.
class ExpenseRegisterController : public ReportRecordController<ReportRepository<ExpenseRegisterReport>> {
public:
    ExpenseRegisterController(const SalesPurchaseReportsRepository &repository, AuthController &auth, Clock &clock,
                              QObject *parent = nullptr);
};
