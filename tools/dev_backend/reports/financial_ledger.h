#pragma once

#include "dev_backend/billing/return_book.h"
#include "dev_backend/reports/gst_ledger.h"
#include "dev_backend/server/demo_store.h"

#include <string>
#include <utility>
#include <vector>

namespace devbackend {

// The figures the financial statements share, worked out in integer paise so that every
// statement adds up to the paisa with every other.

long long reportPaise(double rupees);
double reportRupees(long long paise);

// The first and the last instant (23:59:59.999) of the India Standard Time month that holds now.
std::pair<LedgerInstant, LedgerInstant> istMonthOf(LedgerInstant now);

// The cost of a quantity of a bill line: at the purchase price its product had when the bill was
// made, kept on the line; a line made before lines kept it, at its product's purchase price now
// (0 for a product gone).
long long saleCostPaise(const CatalogStore &catalog, const Json &billItem, double quantity);
// The line of bill a returned line came back from; nullptr when the bill holds it no more.
const Json *billItemOf(const Json &bill, const Json &returnedLine);

// A period's trading result: revenue is the taxable value of its bills of every tax mode after
// their discounts, less that of the sale returns recorded in it; the cost of goods sold is the
// cost of the goods those bills sold less that of the goods returned, each at its cost when
// sold; the expenses are those dated in it.
struct ProfitLossFigures {
    long long revenue = 0;
    long long costOfGoodsSold = 0;
    long long expenses = 0;
    std::vector<std::pair<std::string, long long>> revenueByCategory; // by name, "Uncategorized" for none

    long long grossProfit() const { return revenue - costOfGoodsSold; }
    long long netProfit() const { return grossProfit() - expenses; }
    // The profit-and-loss reply: from, to and the five figures.
    Json json(LedgerInstant from, LedgerInstant to) const;
};
ProfitLossFigures profitLossFigures(const BillStore &bills, const ReturnBook &returns, const CatalogStore &catalog,
                                    const ExpenseBook &expenses, LedgerInstant from, LedgerInstant to);

// Money into and out of the accounts in a period by movement type; a transfer between two
// accounts is in neither. otherExpenses are the period's expenses paid from no account.
struct CashflowFigures {
    long long cashIn = 0;
    long long cashOut = 0;
    std::vector<std::pair<std::string, long long>> inByType;  // by type name
    std::vector<std::pair<std::string, long long>> outByType; // by type name, as positive amounts
    long long otherExpenses = 0;
};
CashflowFigures cashflowFigures(const AccountBook &accounts, const ExpenseBook &expenses, LedgerInstant from,
                                LedgerInstant to);

// What customers owe the shop at an instant: for the customers of the book, their bills' dues
// less their unused store credit and the payments received from them on account (each one's
// statement due); and the dues of walk-in bills, on their own. Every figure of what customers owe
// comes from here.
struct ReceivableFigures {
    long long customers = 0;
    long long walkIn = 0;

    long long total() const { return customers + walkIn; }
};
ReceivableFigures receivableAsOf(DemoStore &store, const std::string &organizationId, LedgerInstant asOf);

// What the shop owes for its purchases at an instant: each saved supplier's statement due, and
// the dues of purchases from suppliers not saved, less what their debit notes left as the
// suppliers' credit (the rest of each note came off its purchase's due).
struct PayableFigures {
    long long suppliers = 0;
    long long unlisted = 0;

    long long total() const { return suppliers + unlisted; }
};
PayableFigures payableAsOf(DemoStore &store, const std::string &organizationId, LedgerInstant asOf);

// The value of a stock quantity at a price: stock below zero is worth nothing, not less.
long long stockValue(double quantity, double price);

// What the shop owns and owes at one instant: each account's balance, what customers owe (after
// their unused store credit, which is therefore no liability of its own), the stock on hand at
// today's purchase prices, and what it owes its suppliers, with everything recorded after the
// instant taken back out. The store credit not yet used is kept to be shown.
struct BalanceSnapshot {
    std::vector<std::pair<const AccountBook::Account *, long long>> accounts; // creation order
    long long accountTotal = 0;
    long long outstandingDue = 0;
    long long inventoryValue = 0;
    long long storeCredit = 0;
    long long payables = 0;

    long long totalAssets() const { return accountTotal + outstandingDue + inventoryValue; }
    long long totalLiabilities() const { return payables; }
    long long netWorth() const { return totalAssets() - totalLiabilities(); }
};
BalanceSnapshot balanceSnapshot(DemoStore &store, const std::string &organizationId, LedgerInstant asOf);

} // namespace devbackend
