#pragma once

#include "core/reports/balance_sheet_report.h"
#include "core/reports/bank_statement_report.h"
#include "core/reports/cashflow_report.h"
#include "core/reports/financial_dashboard_report.h"
#include "core/reports/party_ledger_summary_report.h"
#include "core/reports/report_repository.h"

// The financial statements and their CSV and Excel exports: the financial report, cash flow and
// balance sheet of a period, one money account's statement for a period, and the all-time
// totals of every customer or every supplier.
class FinancialReportsRepository {
public:
    explicit FinancialReportsRepository(ApiClient api);

    // The cash flow as the report frame's repository, for its report controller.
    const ReportRepository<CashflowReport> &cashflow() const { return m_cashflow; }
    // The dated statements as the report frame's repository, for the report controllers.
    const ReportRepository<FinancialDashboardReport> &dashboard() const { return m_dashboard; }
    const ReportRepository<BalanceSheetReport> &balanceSheet() const { return m_balanceSheet; }

    QCoro::Task<FinancialDashboardReport> getDashboard(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportDashboardXlsx(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportDashboardCsv(QString token, ReportDayRange days) const;

    QCoro::Task<CashflowReport> getCashflow(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportCashflowXlsx(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportCashflowCsv(QString token, ReportDayRange days) const;

    // The period is sent although the sheet describes one instant, the back-end's asOf.
    QCoro::Task<BalanceSheetReport> getBalanceSheet(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportBalanceSheetXlsx(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportBalanceSheetCsv(QString token, ReportDayRange days) const;

    // accountId goes first in the query, ahead of the period.
    QCoro::Task<BankStatementReport> getBankStatement(QString token, QString accountId, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportBankStatementXlsx(QString token, QString accountId, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportBankStatementCsv(QString token, QString accountId, ReportDayRange days) const;

    // partyType is "CUSTOMER" or "SUPPLIER", sent as given; there is no period.
    QCoro::Task<PartyLedgerSummaryReport> getPartyLedgerSummary(QString token, QString partyType) const;
    QCoro::Task<QByteArray> exportPartyLedgerSummaryXlsx(QString token, QString partyType) const;
    QCoro::Task<QByteArray> exportPartyLedgerSummaryCsv(QString token, QString partyType) const;

private:
    ReportRepository<FinancialDashboardReport> m_dashboard;
    ReportRepository<CashflowReport> m_cashflow;
    ReportRepository<BalanceSheetReport> m_balanceSheet;
    ReportRepository<BankStatementReport> m_bankStatement;
    ReportRepository<PartyLedgerSummaryReport> m_partyLedger;
};
