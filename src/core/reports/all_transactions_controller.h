#pragma once

#include "core/reports/report_record_controller.h"
#include "core/reports/sales_purchase_reports_repository.h"

// Every money-account movement of the chosen period, this month first.
class AllTransactionsController : public ReportRecordController<ReportRepository<AllTransactionReport>> {
public:
    AllTransactionsController(const SalesPurchaseReportsRepository &repository, AuthController &auth, Clock &clock,
                              QObject *parent = nullptr);
};
