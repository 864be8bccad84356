#include "features/reports/reports_pages.h"
#include "features/reports/reports_overview_screen.h"

#include "features/reports/balance_sheet_screen.h"
#include "features/reports/billwise_profit_screen.h"
#include "features/reports/financial_dashboard_screen.h"
#include "features/reports/gst_report_screen.h"
#include "features/reports/gstr3b_report_screen.h"
#include "features/reports/gstr1_report_screen.h"
#include "features/reports/gstr2_report_screen.h"
#include "features/reports/gstr9_report_screen.h"
#include "features/reports/hsn_sac_report_screen.h"
#include "features/reports/cashflow_screen.h"
#include "features/reports/bank_statement_screen.h"
#include "features/reports/day_book_screen.h"
#include "features/reports/all_transactions_screen.h"
#include "features/reports/profit_and_loss_screen.h"
#include "features/reports/expense_register_screen.h"
#include "features/reports/purchase_register_screen.h"
#include "features/reports/sales_register_screen.h"
#include "features/reports/item_category_wise_report_screen.h"
#include "features/reports/sale_purchase_by_category_item_report_screen.h"
#include "features/reports/stock_detail_screen.h"
#include "features/reports/party_ledger_report_screen.h"
#include "features/reports/stock_summary_screen.h"

QWidget *makeHsnSacReportScreen(const StoreSession &session)
{
    return new HsnSacReportScreen(session);
}

QWidget *makeReportsOverviewScreen(const StoreSession &session)
{
    return new ReportsOverviewScreen(session);
}

QWidget *makeGstReportScreen(const StoreSession &session)
{
    return new GstReportScreen(session);
}

QWidget *makeGstr3bReportScreen(const StoreSession &session)
{
    return new Gstr3bReportScreen(session);
}

QWidget *makeGstr1ReportScreen(const StoreSession &session)
{
    return new Gstr1ReportScreen(session);
}

QWidget *makeGstr9ReportScreen(const StoreSession &session)
{
    return new Gstr9ReportScreen(session);
}

QWidget *makeGstr2ReportScreen(const StoreSession &session)
{
    return new Gstr2ReportScreen(session);
}

QWidget *makeCashflowScreen(const StoreSession &session)
{
    return new CashflowScreen(session);
}

QWidget *makeBankStatementScreen(const StoreSession &session)
{
    return new BankStatementScreen(session);
}

QWidget *makeDayBookScreen(const StoreSession &session)
{
    return new DayBookScreen(session);
}

QWidget *makeAllTransactionsScreen(const StoreSession &session)
{
    return new AllTransactionsScreen(session);
}

QWidget *makeProfitAndLossScreen(const StoreSession &session)
{
    return new ProfitAndLossScreen(session);
}

QWidget *makeBalanceSheetScreen(const StoreSession &session)
{
    return new BalanceSheetScreen(session);
}

QWidget *makeFinancialDashboardScreen(const StoreSession &session)
{
    return new FinancialDashboardScreen(session);
}

QWidget *makeBillwiseProfitScreen(const StoreSession &session)
{
    return new BillwiseProfitScreen(session);
}

QWidget *makeSalesRegisterScreen(const StoreSession &session)
{
    return new SalesRegisterScreen(session);
}

QWidget *makePurchaseRegisterScreen(const StoreSession &session)
{
    return new PurchaseRegisterScreen(session);
}

QWidget *makeExpenseRegisterScreen(const StoreSession &session)
{
    return new ExpenseRegisterScreen(session);
}

QWidget *makePartyLedgerReportScreen(const StoreSession &session)
{
    return new PartyLedgerReportScreen(session);
}

QWidget *makeStockSummaryScreen(const StoreSession &session)
{
    return new StockSummaryScreen(session);
}

QWidget *makeStockDetailScreen(const StoreSession &session)
{
    return new StockDetailScreen(session);
}

QWidget *makeItemCategoryWiseScreen(const StoreSession &session)
{
    return new ItemCategoryWiseReportScreen(session);
}

QWidget *makeSalePurchaseByCategoryItemScreen(const StoreSession &session)
{
    return new SalePurchaseByCategoryItemReportScreen(session);
}
