#include "core/reports/report_summary_repository.h"

ReportSummaryRepository::ReportSummaryRepository(ApiClient api)
    : m_taxSummary(api, QStringLiteral("/reports/tax-summary"))
    , m_profitLoss(std::move(api), QStringLiteral("/reports/profit-loss"))
{
}

QCoro::Task<TaxSummaryReport> ReportSummaryRepository::getTaxSummary(QString token) const
{
    return m_taxSummary.getReport(std::move(token), std::nullopt);
}

QCoro::Task<ProfitLossReport> ReportSummaryRepository::getProfitLoss(QString token) const
{
    return m_profitLoss.getReport(std::move(token), std::nullopt);
}
