#pragma once

#include "core/reports/financial_reports_repository.h"
#include "core/reports/report_record_controller.h"

// The one-page financial report of the chosen period, this month first.
class FinancialDashboardController
    : public ReportRecordController<ReportRepository<FinancialDashboardReport>> {
public:
    FinancialDashboardController(FinancialReportsRepository repository, AuthController &auth, Clock &clock,
                                 QObject *parent = nullptr);
};
