#pragma once

#include "core/reports/financial_reports_repository.h"
#include "core/reports/report_record_controller.h"

// The working-draft balance sheet for the chosen period, as of the day the back-end names, this
// month first.
class BalanceSheetController
    : public ReportRecordController<ReportRepository<BalanceSheetReport>> {
public:
    BalanceSheetController(FinancialReportsRepository repository, AuthController &auth, Clock &clock,
                           QObject *parent = nullptr);
};
