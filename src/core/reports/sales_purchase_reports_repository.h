#pragma once

#include "core/reports/report_repository.h"
#include "core/reports/sales_purchase_report_models.h"

// The dated business reports with their CSV and Excel renderings, each over the days asked for:
// the sales, purchase and expense registers, all account transactions, bill-wise profit, the day
// book and the profit and loss statement.
class SalesPurchaseReportsRepository {
public:
    explicit SalesPurchaseReportsRepository(ApiClient api);

    // Each report as the report frame's repository, for the report controllers.
    const ReportRepository<SalesRegisterReport> &salesRegister() const { return m_salesRegister; }
    const ReportRepository<PurchaseRegisterReport> &purchaseRegister() const { return m_purchaseRegister; }
    const ReportRepository<ExpenseRegisterReport> &expenseRegister() const { return m_expenseRegister; }
    const ReportRepository<AllTransactionReport> &allTransactions() const { return m_allTransactions; }
    const ReportRepository<BillwiseProfitReport> &billwiseProfit() const { return m_billwiseProfit; }
    const ReportRepository<DayBookReport> &dayBook() const { return m_dayBook; }
    const ReportRepository<ProfitAndLossReport> &profitAndLoss() const { return m_profitAndLoss; }

    QCoro::Task<SalesRegisterReport> getSalesRegister(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportSalesRegisterXlsx(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportSalesRegisterCsv(QString token, ReportDayRange days) const;

    QCoro::Task<PurchaseRegisterReport> getPurchaseRegister(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportPurchaseRegisterXlsx(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportPurchaseRegisterCsv(QString token, ReportDayRange days) const;

    QCoro::Task<ExpenseRegisterReport> getExpenseRegister(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportExpenseRegisterXlsx(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportExpenseRegisterCsv(QString token, ReportDayRange days) const;

    QCoro::Task<AllTransactionReport> getAllTransactions(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportAllTransactionsXlsx(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportAllTransactionsCsv(QString token, ReportDayRange days) const;

    QCoro::Task<BillwiseProfitReport> getBillwiseProfit(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportBillwiseProfitXlsx(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportBillwiseProfitCsv(QString token, ReportDayRange days) const;

    QCoro::Task<DayBookReport> getDayBook(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportDayBookXlsx(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportDayBookCsv(QString token, ReportDayRange days) const;

    QCoro::Task<ProfitAndLossReport> getProfitAndLoss(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportProfitAndLossXlsx(QString token, ReportDayRange days) const;
    QCoro::Task<QByteArray> exportProfitAndLossCsv(QString token, ReportDayRange days) const;

private:
    ReportRepository<SalesRegisterReport> m_salesRegister;
    ReportRepository<PurchaseRegisterReport> m_purchaseRegister;
    ReportRepository<ExpenseRegisterReport> m_expenseRegister;
    ReportRepository<AllTransactionReport> m_allTransactions;
    ReportRepository<BillwiseProfitReport> m_billwiseProfit;
    ReportRepository<DayBookReport> m_dayBook;
    ReportRepository<ProfitAndLossReport> m_profitAndLoss;
};
