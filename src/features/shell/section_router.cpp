#include "features/shell/section_router.h"

#include "features/accounts/accounts_pages.h"
#include "features/barcodes/barcodes_pages.h"
#include "features/billing/billing_pages.h"
#include "features/categories/categories_pages.h"
#include "features/challans/challans_pages.h"
#include "features/customers/customers_pages.h"
#include "features/dashboard/dashboard_pages.h"
#include "features/expenses/expenses_pages.h"
#include "features/invoices/invoices_pages.h"
#include "features/more/more_pages.h"
#include "features/party_payments/party_payments_pages.h"
#include "features/products/products_pages.h"
#include "features/purchase_orders/purchase_orders_pages.h"
#include "features/purchase_returns/purchase_returns_pages.h"
#include "features/purchases/purchases_pages.h"
#include "features/quotations/quotations_pages.h"
#include "features/reports/reports_pages.h"
#include "features/returns/returns_pages.h"
#include "features/settings/settings_pages.h"
#include "features/suppliers/suppliers_pages.h"
#include "features/team/team_pages.h"

#include <QVBoxLayout>

namespace {

using Factory = SectionRouter::Factory;

// A section whose screen takes no part in the shell's navigation.
Factory withoutNavigation(QWidget *(*make)(const StoreSession &))
{
    return [make](const StoreSession &session, const NavigateCallback &) { return make(session); };
}

} // namespace

const std::map<NavSection, Factory> &SectionRouter::screens()
{
    using S = NavSection;
    static const std::map<NavSection, Factory> table{
        {S::dashboard, withoutNavigation(makeDashboardScreen)},
        {S::billing, withoutNavigation(makeBillsListScreen)},
        {S::sales, withoutNavigation(makeBillsListScreen)},
        {S::proformaInvoice, withoutNavigation(makeProformaScreen)},
        {S::saleOrder, withoutNavigation(makeSaleOrderScreen)},
        {S::quotations, withoutNavigation(makeQuotationsScreen)},
        {S::saleReturn, withoutNavigation(makeSaleReturnsScreen)},
        {S::deliveryChallan, withoutNavigation(makeDeliveryChallansScreen)},
        {S::paymentIn, withoutNavigation(makePaymentsInScreen)},
        {S::purchases, withoutNavigation(makePurchasesListScreen)},
        {S::purchase, withoutNavigation(makePurchasesListScreen)},
        {S::purchaseReturn, withoutNavigation(makePurchaseReturnsScreen)},
        {S::purchaseOrder, withoutNavigation(makePurchaseOrdersScreen)},
        {S::paymentOut, withoutNavigation(makePaymentsOutScreen)},
        {S::invoices, withoutNavigation(makeInvoicesScreen)},
        {S::productCatalog, withoutNavigation(makeProductsScreen)},
        {S::products, withoutNavigation(makeProductsScreen)},
        {S::barcodes, withoutNavigation(makeBarcodeSectionScreen)},
        {S::categories, withoutNavigation(makeCategoriesScreen)},
        {S::party, withoutNavigation(makeCustomersScreen)},
        {S::customers, withoutNavigation(makeCustomersScreen)},
        {S::suppliers, withoutNavigation(makeSuppliersScreen)},
        {S::expenses, withoutNavigation(makeExpensesScreen)},
        {S::accounts, makeAccountsOverviewScreen},
        {S::accountsBank, makeBankAccountsScreen},
        {S::accountsCash, makeCashAccountsScreen},
        {S::accountsCheque, makeChequeAccountsScreen},
        {S::accountsTransfer, withoutNavigation(makeTransferFundScreen)},
        {S::reports, withoutNavigation(makeReportsOverviewScreen)},
        {S::reportsSales, withoutNavigation(makeSalesRegisterScreen)},
        {S::reportsPurchase, withoutNavigation(makePurchaseRegisterScreen)},
        {S::reportsExpense, withoutNavigation(makeExpenseRegisterScreen)},
        {S::reportsAllTransactions, withoutNavigation(makeAllTransactionsScreen)},
        {S::reportsDayBook, withoutNavigation(makeDayBookScreen)},
        {S::reportsProfitAndLoss, withoutNavigation(makeProfitAndLossScreen)},
        {S::reportsBillwiseProfit, withoutNavigation(makeBillwiseProfitScreen)},
        {S::reportsFinancial, withoutNavigation(makeFinancialDashboardScreen)},
        {S::reportsBankStatement, withoutNavigation(makeBankStatementScreen)},
        {S::reportsCashflow, withoutNavigation(makeCashflowScreen)},
        {S::reportsBalanceSheet, withoutNavigation(makeBalanceSheetScreen)},
        {S::reportsPartyLedger, withoutNavigation(makePartyLedgerReportScreen)},
        {S::reportsStockSummary, withoutNavigation(makeStockSummaryScreen)},
        {S::reportsItemCategoryWise, withoutNavigation(makeItemCategoryWiseScreen)},
        {S::reportsStockDetail, withoutNavigation(makeStockDetailScreen)},
        {S::reportsSalePurchaseByCategoryItem, withoutNavigation(makeSalePurchaseByCategoryItemScreen)},
        {S::reportsGst, withoutNavigation(makeGstReportScreen)},
        {S::reportsHsnSac, withoutNavigation(makeHsnSacReportScreen)},
        {S::reportsGstr1, withoutNavigation(makeGstr1ReportScreen)},
        {S::reportsGstr2, withoutNavigation(makeGstr2ReportScreen)},
        {S::reportsGstr3b, withoutNavigation(makeGstr3bReportScreen)},
        {S::reportsGstr9, withoutNavigation(makeGstr9ReportScreen)},
        {S::team, withoutNavigation(makeTeamScreen)},
        {S::settings, withoutNavigation(makeSettingsScreen)},
        {S::more, makeAccountMenuScreen},
    };
    return table;
}

SectionRouter::SectionRouter(NavSection section, const StoreSession &session, NavigateCallback onNavigate,
                             QWidget *parent)
    : QWidget(parent)
    , m_section(section)
    , m_screen(screens().at(section)(session, onNavigate))
{
    setObjectName(QStringLiteral("sectionRouter"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_screen);
}

#include "moc_section_router.cpp"
