/*
 * Posts a store's seeded expenses, payments, bills and returns to its accounts and stock, then
 * raises the opening stock rows to make up for what was moved. Order matters: quantities are noted
 * before anything moves, returns come after the bills, and the ledgers are put in date order last,
 * because rows are added kind by kind.
 */
#include "dev_backend/parties_and_accounts/seed_postings.h"

#include "dev_backend/billing/bill_pricing.h"
#include "dev_backend/server/demo_store.h"

#include <algorithm>
#include <map>

namespace devbackend {

namespace {

void postExpenses(const ExpenseBook &expenses, AccountBook &accounts)
{
    for (const ExpenseBook::Expense &expense : expenses.expenses) {
        // An expense with no account, or with an id the book does not know, stays in the expense
        // book but moves no balance.
        AccountBook::Account *account = expense.accountId ? accounts.account(*expense.accountId) : nullptr;
        if (!account)
            continue;
        accounts.record(*account, "atx_" + expense.id, -expense.amount, "EXPENSE", expenses.movementNote(expense),
                        expense.expenseDate, expense.id);
    }
}

void postPartyPayments(const PartyPaymentBook &payments, AccountBook &accounts)
{
    for (const PartyPaymentBook::Payment &payment : payments.payments) {
        if (AccountBook::Account *account = accounts.account(payment.accountId)) {
            // Payments are stored with positive amounts, so the direction decides the sign here,
            // as it does when a user records one.
            const bool in = payment.direction == "IN";
            accounts.record(*account, "atx_" + payment.id, in ? payment.amount : -payment.amount,
                            in ? "PAYMENT_IN" : "PAYMENT_OUT", "Payment: " + payment.partyName, payment.paymentDate);
        }
    }
}

// Each payment on its own date, as it was recorded on the bill.
void postBills(BillStore &bills, CatalogStore &catalog, AccountBook &accounts)
{
    for (const BillStore::Document &document : bills.documents) {
        // The store keeps other document families beside bills, and those must not move stock or
        // money here.
        if (document.family != "bills")
            continue;
        const Json &bill = document.record;
        const std::string id = bill["id"].get<std::string>();
        // Stock moves once per bill, outside the payment loop, so an unpaid bill still takes its
        // goods out.
        BillStore::moveStock(catalog, bill, -1, "stk_" + id, bill["billDate"].get<std::string>());
        int row = 0;
        for (const Json &payment : bill["payments"]) {
            // The row number rises only when the account is found, so movement ids count posted
            // payments: if the first is skipped, the second ends in _1.
            if (AccountBook::Account *account = accounts.account(payment["accountId"].get<std::string>()))
                accounts.record(*account, "atx_" + id + "_" + std::to_string(++row), payment["amount"].get<double>(),
                                "PAYMENT_IN", "Payment for " + bill["invoiceNumber"].get<std::string>(),
                                payment["paymentDate"].get<std::string>(), id);
        }
    }
}

} // namespace

void postSeededRecords(DemoStore &store, const std::string &organizationId)
{
    CatalogStore &catalog = store.catalogs[organizationId];
    AccountBook &accounts = store.accountBooks[organizationId];
    std::map<std::string, double> seededStock;
    for (const CatalogStore::Product &product : catalog.products)
        seededStock[product.id] = product.stockQty;

    postExpenses(store.expenseBooks[organizationId], accounts);
    postPartyPayments(store.paymentBooks[organizationId], accounts);
    postBills(store.billsOf(organizationId), catalog, accounts);
    // The returns after the documents they take goods back from, through the books a user's
    // return goes through.
    store.returnBooks[organizationId] = ReturnBook::demo(
        {catalog, accounts, store.customerBooks[organizationId], store.billsOf(organizationId)});
    store.purchaseReturnBooks[organizationId] =
        PurchaseReturnBook::demo(store.purchaseBooks[organizationId], {catalog, accounts});

    // The catalogue's stock already counted these sales and returns: the opening rows hold more.
    for (CatalogStore::Product &product : catalog.products) {
        // A product seeded at 40 that sold 6 and got 1 back now stands at 35. Back is 5, so its
        // opening row grows by 5 and its stock returns to 40.
        const double back = seededStock[product.id] - product.stockQty;
        const auto opening = std::find_if(catalog.ledger.begin(), catalog.ledger.end(), [&](const auto &entry) {
            return entry.productId == product.id && entry.reason == "OPENING_STOCK";
        });
        if (opening == catalog.ledger.end() || back == 0)
            continue;
        opening->change += back;
        product.stockQty = seededStock[product.id];
    }
    // This must follow the opening row changes, because the resulting quantities are worked out
    // from the rows in date order.
    catalog.orderLedgerByDate();
    accounts.orderByDate();
}

} // namespace devbackend
