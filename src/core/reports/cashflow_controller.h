#pragma once

#include "core/reports/financial_reports_repository.h"
#include "core/reports/report_record_controller.h"

// The cash flow of the chosen period, this month first.
class CashflowController : public ReportRecordController<ReportRepository<CashflowReport>> {
public:
    CashflowController(const FinancialReportsRepository &repository, AuthController &auth, Clock &clock,
                       QObject *parent = nullptr);
};
