#pragma once

#include "core/reports/sales_purchase_reports_repository.h"
#include "core/reports/report_record_controller.h"

// Every sales bill of the chosen period with its profit and margin, this month first.
class BillwiseProfitController
    : public ReportRecordController<ReportRepository<BillwiseProfitReport>> {
public:
    BillwiseProfitController(SalesPurchaseReportsRepository repository, AuthController &auth, Clock &clock,
                             QObject *parent = nullptr);
};
