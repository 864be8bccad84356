#include "core/reports/financial_reports_repository.h"

namespace {

ReportQueryItems accountKey(QString accountId)
{
    return {{QStringLiteral("accountId"), std::move(accountId)}};
}

ReportQueryItems partyTypeKey(QString partyType)
{
    return {{QStringLiteral("partyType"), std::move(partyType)}};
}

} // namespace

FinancialReportsRepository::FinancialReportsRepository(ApiClient api)
    : m_dashboard(api, QStringLiteral("/reports/financial-dashboard"))
    , m_cashflow(api, QStringLiteral("/reports/cashflow"))
    , m_balanceSheet(api, QStringLiteral("/reports/balance-sheet"))
    , m_bankStatement(api, QStringLiteral("/reports/bank-statement"))
    , m_partyLedger(std::move(api), QStringLiteral("/reports/party-ledger"))
{
}

QCoro::Task<FinancialDashboardReport> FinancialReportsRepository::getDashboard(QString token,
                                                                               ReportDayRange days) const
{
    return m_dashboard.getReport(std::move(token), days);
}

QCoro::Task<QByteArray> FinancialReportsRepository::exportDashboardXlsx(QString token, ReportDayRange days) const
{
    return m_dashboard.exportXlsx(std::move(token), days);
}

QCoro::Task<QByteArray> FinancialReportsRepository::exportDashboardCsv(QString token, ReportDayRange days) const
{
    return m_dashboard.exportCsv(std::move(token), days);
}

QCoro::Task<CashflowReport> FinancialReportsRepository::getCashflow(QString token, ReportDayRange days) const
{
    return m_cashflow.getReport(std::move(token), days);
}

QCoro::Task<QByteArray> FinancialReportsRepository::exportCashflowXlsx(QString token, ReportDayRange days) const
{
    return m_cashflow.exportXlsx(std::move(token), days);
}

QCoro::Task<QByteArray> FinancialReportsRepository::exportCashflowCsv(QString token, ReportDayRange days) const
{
    return m_cashflow.exportCsv(std::move(token), days);
}

QCoro::Task<BalanceSheetReport> FinancialReportsRepository::getBalanceSheet(QString token, ReportDayRange days) const
{
    return m_balanceSheet.getReport(std::move(token), days);
}

QCoro::Task<QByteArray> FinancialReportsRepository::exportBalanceSheetXlsx(QString token, ReportDayRange days) const
{
    return m_balanceSheet.exportXlsx(std::move(token), days);
}

QCoro::Task<QByteArray> FinancialReportsRepository::exportBalanceSheetCsv(QString token, ReportDayRange days) const
{
    return m_balanceSheet.exportCsv(std::move(token), days);
}

QCoro::Task<BankStatementReport> FinancialReportsRepository::getBankStatement(QString token, QString accountId,
                                                                              ReportDayRange days) const
{
    return m_bankStatement.getReport(std::move(token), days, accountKey(std::move(accountId)));
}

QCoro::Task<QByteArray> FinancialReportsRepository::exportBankStatementXlsx(QString token, QString accountId,
                                                                            ReportDayRange days) const
{
    return m_bankStatement.exportXlsx(std::move(token), days, accountKey(std::move(accountId)));
}

QCoro::Task<QByteArray> FinancialReportsRepository::exportBankStatementCsv(QString token, QString accountId,
                                                                           ReportDayRange days) const
{
    return m_bankStatement.exportCsv(std::move(token), days, accountKey(std::move(accountId)));
}

QCoro::Task<PartyLedgerSummaryReport> FinancialReportsRepository::getPartyLedgerSummary(QString token,
                                                                                        QString partyType) const
{
    return m_partyLedger.getReport(std::move(token), std::nullopt, partyTypeKey(std::move(partyType)));
}

QCoro::Task<QByteArray> FinancialReportsRepository::exportPartyLedgerSummaryXlsx(QString token,
                                                                                 QString partyType) const
{
    return m_partyLedger.exportXlsx(std::move(token), std::nullopt, partyTypeKey(std::move(partyType)));
}

QCoro::Task<QByteArray> FinancialReportsRepository::exportPartyLedgerSummaryCsv(QString token,
                                                                                QString partyType) const
{
    return m_partyLedger.exportCsv(std::move(token), std::nullopt, partyTypeKey(std::move(partyType)));
}
