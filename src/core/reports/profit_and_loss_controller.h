#pragma once

#include "core/reports/sales_purchase_reports_repository.h"
#include "core/reports/report_record_controller.h"

// The profit and loss statement of the chosen period with the bills and expenses behind it, this
// month first.
class ProfitAndLossController
    : public ReportRecordController<ReportRepository<ProfitAndLossReport>> {
public:
    ProfitAndLossController(SalesPurchaseReportsRepository repository, AuthController &auth, Clock &clock,
                            QObject *parent = nullptr);
};
