#pragma once

class QWidget;
class StoreSession;

// The reports overview section: six summary cards side by side.
QWidget *makeReportsOverviewScreen(const StoreSession &session);

// The sales summary by HSN/SAC section.
QWidget *makeHsnSacReportScreen(const StoreSession &session);

// The Basic GST report section.
QWidget *makeGstReportScreen(const StoreSession &session);

// The GSTR-3B summary return section.
QWidget *makeGstr3bReportScreen(const StoreSession &session);

// The GSTR-1 section.
QWidget *makeGstr1ReportScreen(const StoreSession &session);

// The GSTR-9 annual return section.
QWidget *makeGstr9ReportScreen(const StoreSession &session);

// The GSTR-2 section.
QWidget *makeGstr2ReportScreen(const StoreSession &session);

// The cash flow section.
QWidget *makeCashflowScreen(const StoreSession &session);

// The bank statement section.
QWidget *makeBankStatementScreen(const StoreSession &session);

// The day book section.
QWidget *makeDayBookScreen(const StoreSession &session);

// The all transactions section.
QWidget *makeAllTransactionsScreen(const StoreSession &session);

// The profit and loss statement section.
QWidget *makeProfitAndLossScreen(const StoreSession &session);

// The balance sheet section.
QWidget *makeBalanceSheetScreen(const StoreSession &session);

// The financial report section.
QWidget *makeFinancialDashboardScreen(const StoreSession &session);

// The bill-wise profit section.
QWidget *makeBillwiseProfitScreen(const StoreSession &session);

// The sales register section.
QWidget *makeSalesRegisterScreen(const StoreSession &session);

// The purchase register section.
QWidget *makePurchaseRegisterScreen(const StoreSession &session);

// The expense register section.
QWidget *makeExpenseRegisterScreen(const StoreSession &session);

// The party ledger report section.
QWidget *makePartyLedgerReportScreen(const StoreSession &session);

// The stock summary section.
QWidget *makeStockSummaryScreen(const StoreSession &session);

// The stock detail section.
QWidget *makeStockDetailScreen(const StoreSession &session);

// The item and category-wise stock section.
QWidget *makeItemCategoryWiseScreen(const StoreSession &session);

// The sale and purchase by category and item section.
QWidget *makeSalePurchaseByCategoryItemScreen(const StoreSession &session);
