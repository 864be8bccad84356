#pragma once

#include "core/reports/profit_loss_report.h"
#include "core/reports/report_repository.h"
#include "core/reports/tax_summary_report.h"

// The two summaries of the trailing 30 IST days that the reports overview reads. They take no period
// and have no exports.
class ReportSummaryRepository {
public:
    explicit ReportSummaryRepository(ApiClient api);

    QCoro::Task<TaxSummaryReport> getTaxSummary(QString token) const;
    QCoro::Task<ProfitLossReport> getProfitLoss(QString token) const;

private:
    ReportRepository<TaxSummaryReport> m_taxSummary;
    ReportRepository<ProfitLossReport> m_profitLoss;
};
