#include "features/shell/section_router.h"

#include "features/accounts/accounts_overview_screen.h"
#include "features/accounts/bank_accounts_screen.h"
#include "features/accounts/cash_accounts_screen.h"
#include "features/accounts/cheque_accounts_screen.h"
#include "features/accounts/transfer_fund_screen.h"
#include "features/barcodes/barcode_section_screen.h"
#include "features/billing/bills_list_screen.h"
#include "features/categories/categories_screen.h"
#include "features/challans/delivery_challans_screen.h"
#include "features/customers/customers_screen.h"
#include "features/expenses/expenses_screen.h"
#include "features/more/account_menu_screen.h"
#include "features/shell/section_stand_in.h"
#include "features/party_payments/payments_in_screen.h"
#include "features/party_payments/payments_out_screen.h"
#include "features/products/products_screen.h"
#include "features/purchase_orders/purchase_orders_screen.h"
#include "features/purchase_returns/purchase_returns_screen.h"
#include "features/purchases/purchases_list_screen.h"
#include "features/quotations/proforma_screen.h"
#include "features/quotations/quotations_screen.h"
#include "features/quotations/sale_order_screen.h"
#include "features/returns/sale_returns_screen.h"
#include "features/suppliers/suppliers_screen.h"

#include <QVBoxLayout>

namespace {

using Factory = SectionRouter::Factory;

Factory standIn(const char *what)
{
    const QString message = QString::fromUtf8(what) + QStringLiteral(" will appear here.");
    return [message](const NavigateCallback &) { return new SectionStandIn(message); };
}

template <typename Screen>
Factory withNavigation()
{
    return [](const NavigateCallback &onNavigate) { return new Screen(onNavigate); };
}

Factory billsListScreen()
{
    return [](const NavigateCallback &) { return new BillsListScreen(); };
}

Factory customersScreen()
{
    return [](const NavigateCallback &) { return new CustomersScreen(); };
}

Factory suppliersScreen()
{
    return [](const NavigateCallback &) { return new SuppliersScreen(); };
}

} // namespace

const std::map<NavSection, Factory> &SectionRouter::screens()
{
    using S = NavSection;
    static const std::map<NavSection, Factory> table{
        {S::dashboard, standIn("The dashboard")},
        {S::billing, billsListScreen()},
        {S::sales, billsListScreen()},
        {S::proformaInvoice, [](const NavigateCallback &) { return new ProformaScreen; }},
        {S::saleOrder, [](const NavigateCallback &) { return new SaleOrderScreen; }},
        {S::quotations, [](const NavigateCallback &) { return new QuotationsScreen; }},
        {S::saleReturn, [](const NavigateCallback &) { return new SaleReturnsScreen; }},
        {S::deliveryChallan, [](const NavigateCallback &) { return new DeliveryChallansScreen; }},
        {S::paymentIn, [](const NavigateCallback &) { return new PaymentsInScreen; }},
        {S::purchases, [](const NavigateCallback &) { return new PurchasesListScreen; }},
        {S::purchase, [](const NavigateCallback &) { return new PurchasesListScreen; }},
        {S::purchaseReturn, [](const NavigateCallback &) { return new PurchaseReturnsScreen; }},
        {S::purchaseOrder, [](const NavigateCallback &) { return new PurchaseOrdersScreen; }},
        {S::paymentOut, [](const NavigateCallback &) { return new PaymentsOutScreen; }},
        {S::invoices, standIn("The invoices register")},
        {S::productCatalog, [](const NavigateCallback &) { return new ProductsScreen; }},
        {S::products, [](const NavigateCallback &) { return new ProductsScreen; }},
        {S::barcodes, [](const NavigateCallback &) { return new BarcodeSectionScreen; }},
        {S::categories, [](const NavigateCallback &) { return new CategoriesScreen; }},
        {S::party, customersScreen()},
        {S::customers, customersScreen()},
        {S::suppliers, suppliersScreen()},
        {S::expenses, [](const NavigateCallback &) { return new ExpensesScreen; }},
        {S::accounts, withNavigation<AccountsOverviewScreen>()},
        {S::accountsBank, withNavigation<BankAccountsScreen>()},
        {S::accountsCash, withNavigation<CashAccountsScreen>()},
        {S::accountsCheque, withNavigation<ChequeAccountsScreen>()},
        {S::accountsTransfer, [](const NavigateCallback &) { return new TransferFundScreen; }},
        {S::reports, standIn("The reports overview")},
        {S::reportsSales, standIn("The sales register")},
        {S::reportsPurchase, standIn("The purchase register")},
        {S::reportsExpense, standIn("The expense register")},
        {S::reportsAllTransactions, standIn("The all transactions report")},
        {S::reportsDayBook, standIn("The day book")},
        {S::reportsProfitAndLoss, standIn("The profit and loss statement")},
        {S::reportsBillwiseProfit, standIn("The billwise profit report")},
        {S::reportsFinancial, standIn("The financial dashboard")},
        {S::reportsBankStatement, standIn("The bank statement")},
        {S::reportsCashflow, standIn("The cashflow statement")},
        {S::reportsBalanceSheet, standIn("The balance sheet")},
        {S::reportsPartyLedger, standIn("The party ledger report")},
        {S::reportsStockSummary, standIn("The stock summary")},
        {S::reportsItemCategoryWise, standIn("The item and category-wise report")},
        {S::reportsStockDetail, standIn("The stock detail report")},
        {S::reportsSalePurchaseByCategoryItem, standIn("The sale and purchase by category and item report")},
        {S::reportsGst, standIn("The basic GST report")},
        {S::reportsHsnSac, standIn("The HSN/SAC sales summary")},
        {S::reportsGstr1, standIn("The GSTR-1 return")},
        {S::reportsGstr2, standIn("The GSTR-2 return")},
        {S::reportsGstr3b, standIn("The GSTR-3B return")},
        {S::reportsGstr9, standIn("The GSTR-9 return")},
        {S::team, standIn("The team page")},
        {S::settings, standIn("The settings page")},
        {S::more, [](const NavigateCallback &onNavigate) { return new AccountMenuScreen(onNavigate); }},
    };
    return table;
}

SectionRouter::SectionRouter(NavSection section, NavigateCallback onNavigate, QWidget *parent)
    : QWidget(parent)
    , m_section(section)
    , m_screen(screens().at(section)(onNavigate))
{
    setObjectName(QStringLiteral("sectionRouter"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_screen);
}

#include "moc_section_router.cpp"
