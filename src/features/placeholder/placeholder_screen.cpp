#include "features/placeholder/placeholder_screen.h"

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
#include "features/placeholder/section_stand_in.h"
#include "features/payments_in/payments_in_screen.h"
#include "features/payments_out/payments_out_screen.h"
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

using Factory = PlaceholderScreen::Factory;

Factory standIn(const char *what)
{
    const QString message = QString::fromUtf8(what) + QStringLiteral(" will appear here.");
    return [message](const StoreSession &, const NavigateCallback &) { return new SectionStandIn(message); };
}

template <typename Screen>
Factory sessionScreen()
{
    return [](const StoreSession &session, const NavigateCallback &) { return new Screen(session); };
}

template <typename Screen>
Factory navigatingScreen()
{
    return [](const StoreSession &session, const NavigateCallback &onNavigate) {
        return new Screen(session, onNavigate);
    };
}

} // namespace

const std::map<NavSection, Factory> &PlaceholderScreen::screens()
{
    using S = NavSection;
    static const std::map<NavSection, Factory> table{
        {S::dashboard, standIn("The dashboard")},
        {S::billing, sessionScreen<BillsListScreen>()},
        {S::sales, sessionScreen<BillsListScreen>()},
        {S::proformaInvoice, sessionScreen<ProformaScreen>()},
        {S::saleOrder, sessionScreen<SaleOrderScreen>()},
        {S::quotations, sessionScreen<QuotationsScreen>()},
        {S::saleReturn, sessionScreen<SaleReturnsScreen>()},
        {S::deliveryChallan, sessionScreen<DeliveryChallansScreen>()},
        {S::paymentIn, sessionScreen<PaymentsInScreen>()},
        {S::purchases, sessionScreen<PurchasesListScreen>()},
        {S::purchase, sessionScreen<PurchasesListScreen>()},
        {S::purchaseReturn, sessionScreen<PurchaseReturnsScreen>()},
        {S::purchaseOrder, sessionScreen<PurchaseOrdersScreen>()},
        {S::paymentOut, sessionScreen<PaymentsOutScreen>()},
        {S::invoices, standIn("The invoices register")},
        {S::productCatalog, sessionScreen<ProductsScreen>()},
        {S::products, sessionScreen<ProductsScreen>()},
        {S::barcodes, sessionScreen<BarcodeSectionScreen>()},
        {S::categories, sessionScreen<CategoriesScreen>()},
        {S::party, sessionScreen<CustomersScreen>()},
        {S::customers, sessionScreen<CustomersScreen>()},
        {S::suppliers, sessionScreen<SuppliersScreen>()},
        {S::expenses, sessionScreen<ExpensesScreen>()},
        {S::accounts, navigatingScreen<AccountsOverviewScreen>()},
        {S::accountsBank, navigatingScreen<BankAccountsScreen>()},
        {S::accountsCash, navigatingScreen<CashAccountsScreen>()},
        {S::accountsCheque, navigatingScreen<ChequeAccountsScreen>()},
        {S::accountsTransfer, sessionScreen<TransferFundScreen>()},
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
        {S::more, navigatingScreen<AccountMenuScreen>()},
    };
    return table;
}

PlaceholderScreen::PlaceholderScreen(NavSection section, const StoreSession &session, NavigateCallback onNavigate,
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

#include "moc_placeholder_screen.cpp"
