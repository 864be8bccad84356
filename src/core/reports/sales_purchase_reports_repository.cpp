#include "core/reports/sales_purchase_reports_repository.h"

SalesPurchaseReportsRepository::SalesPurchaseReportsRepository(ApiClient api)
    : m_salesRegister(api, QStringLiteral("/reports/sales-register"))
    , m_purchaseRegister(api, QStringLiteral("/reports/purchase-register"))
    , m_expenseRegister(api, QStringLiteral("/reports/expense-register"))
    , m_allTransactions(api, QStringLiteral("/reports/all-transactions"))
    , m_billwiseProfit(api, QStringLiteral("/reports/billwise-profit"))
    , m_dayBook(api, QStringLiteral("/reports/day-book"))
    , m_profitAndLoss(std::move(api), QStringLiteral("/reports/profit-and-loss"))
{
}

QCoro::Task<SalesRegisterReport> SalesPurchaseReportsRepository::getSalesRegister(QString token,
                                                                                  ReportDayRange days) const
{
    return m_salesRegister.getReport(std::move(token), days);
}

QCoro::Task<QByteArray> SalesPurchaseReportsRepository::exportSalesRegisterXlsx(QString token,
                                                                                ReportDayRange days) const
{
    return m_salesRegister.exportXlsx(std::move(token), days);
}

QCoro::Task<QByteArray> SalesPurchaseReportsRepository::exportSalesRegisterCsv(QString token, ReportDayRange days) const
{
    return m_salesRegister.exportCsv(std::move(token), days);
}

QCoro::Task<PurchaseRegisterReport> SalesPurchaseReportsRepository::getPurchaseRegister(QString token,
                                                                                        ReportDayRange days) const
{
    return m_purchaseRegister.getReport(std::move(token), days);
}

QCoro::Task<QByteArray> SalesPurchaseReportsRepository::exportPurchaseRegisterXlsx(QString token,
                                                                                   ReportDayRange days) const
{
    return m_purchaseRegister.exportXlsx(std::move(token), days);
}

QCoro::Task<QByteArray> SalesPurchaseReportsRepository::exportPurchaseRegisterCsv(QString token,
                                                                                  ReportDayRange days) const
{
    return m_purchaseRegister.exportCsv(std::move(token), days);
}

QCoro::Task<ExpenseRegisterReport> SalesPurchaseReportsRepository::getExpenseRegister(QString token,
                                                                                      ReportDayRange days) const
{
    return m_expenseRegister.getReport(std::move(token), days);
}

QCoro::Task<QByteArray> SalesPurchaseReportsRepository::exportExpenseRegisterXlsx(QString token,
                                                                                  ReportDayRange days) const
{
    return m_expenseRegister.exportXlsx(std::move(token), days);
}

QCoro::Task<QByteArray> SalesPurchaseReportsRepository::exportExpenseRegisterCsv(QString token,
                                                                                 ReportDayRange days) const
{
    return m_expenseRegister.exportCsv(std::move(token), days);
}

QCoro::Task<AllTransactionReport> SalesPurchaseReportsRepository::getAllTransactions(QString token,
                                                                                     ReportDayRange days) const
{
    return m_allTransactions.getReport(std::move(token), days);
}

QCoro::Task<QByteArray> SalesPurchaseReportsRepository::exportAllTransactionsXlsx(QString token,
                                                                                  ReportDayRange days) const
{
    return m_allTransactions.exportXlsx(std::move(token), days);
}

QCoro::Task<QByteArray> SalesPurchaseReportsRepository::exportAllTransactionsCsv(QString token,
                                                                                 ReportDayRange days) const
{
    return m_allTransactions.exportCsv(std::move(token), days);
}

QCoro::Task<BillwiseProfitReport> SalesPurchaseReportsRepository::getBillwiseProfit(QString token,
                                                                                    ReportDayRange days) const
{
    return m_billwiseProfit.getReport(std::move(token), days);
}

QCoro::Task<QByteArray> SalesPurchaseReportsRepository::exportBillwiseProfitXlsx(QString token,
                                                                                 ReportDayRange days) const
{
    return m_billwiseProfit.exportXlsx(std::move(token), days);
}

QCoro::Task<QByteArray> SalesPurchaseReportsRepository::exportBillwiseProfitCsv(QString token,
                                                                                ReportDayRange days) const
{
    return m_billwiseProfit.exportCsv(std::move(token), days);
}

QCoro::Task<DayBookReport> SalesPurchaseReportsRepository::getDayBook(QString token, ReportDayRange days) const
{
    return m_dayBook.getReport(std::move(token), days);
}

QCoro::Task<QByteArray> SalesPurchaseReportsRepository::exportDayBookXlsx(QString token, ReportDayRange days) const
{
    return m_dayBook.exportXlsx(std::move(token), days);
}

QCoro::Task<QByteArray> SalesPurchaseReportsRepository::exportDayBookCsv(QString token, ReportDayRange days) const
{
    return m_dayBook.exportCsv(std::move(token), days);
}

QCoro::Task<ProfitAndLossReport> SalesPurchaseReportsRepository::getProfitAndLoss(QString token,
                                                                                  ReportDayRange days) const
{
    return m_profitAndLoss.getReport(std::move(token), days);
}

QCoro::Task<QByteArray> SalesPurchaseReportsRepository::exportProfitAndLossXlsx(QString token,
                                                                                ReportDayRange days) const
{
    return m_profitAndLoss.exportXlsx(std::move(token), days);
}

QCoro::Task<QByteArray> SalesPurchaseReportsRepository::exportProfitAndLossCsv(QString token, ReportDayRange days) const
{
    return m_profitAndLoss.exportCsv(std::move(token), days);
}
