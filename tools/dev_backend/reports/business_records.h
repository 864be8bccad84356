#pragma once

#include "dev_backend/billing/bill_store.h"
#include "dev_backend/billing/return_book.h"
#include "dev_backend/catalogue/catalog_store.h"
#include "dev_backend/parties_and_accounts/account_book.h"
#include "dev_backend/parties_and_accounts/expense_book.h"
#include "dev_backend/parties_and_accounts/supplier_book.h"
#include "dev_backend/purchases/purchase_book.h"
#include "dev_backend/purchases/purchase_return_book.h"
#include "dev_backend/reports/financial_ledger.h"
#include "dev_backend/reports/gst_ledger.h"
#include "dev_backend/reports/report_sheet.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devbackend {

// What the dated business reports read of a period: the documents dated inside it (both bounds
// included), oldest first, those of the same instant in the order they were made. Money is read
// in integer paise as each document rounded it.
template <typename Record>
struct Dated {
    LedgerInstant at;
    const Record *record;
};

std::vector<Dated<Json>> billsOfPeriod(const BillStore &bills, LedgerInstant from, LedgerInstant to);
std::vector<Dated<Json>> purchasesOfPeriod(const PurchaseBook &purchases, LedgerInstant from, LedgerInstant to);
// Returns by the instant they were recorded (createdAt).
std::vector<Dated<Json>> saleReturnsOfPeriod(const ReturnBook &returns, LedgerInstant from, LedgerInstant to);
std::vector<Dated<Json>> purchaseReturnsOfPeriod(const PurchaseReturnBook &returns, LedgerInstant from,
                                                 LedgerInstant to);
std::vector<Dated<ExpenseBook::Expense>> expensesOfPeriod(const ExpenseBook &expenses, LedgerInstant from,
                                                          LedgerInstant to);
std::vector<Dated<AccountBook::Movement>> movementsOfPeriod(const AccountBook &accounts, LedgerInstant from,
                                                            LedgerInstant to);

// A member of a record in paise; 0 when it is missing or no number.
long long recordPaise(const Json &record, const char *key);
Json reportTextOrNull(const std::optional<std::string> &text);

// The GSTIN of a bill's customer as the bill was issued; a record from before bills kept it reads
// the saved party's. None for a walk-in or a customer without one.
std::optional<std::string> customerGstinOf(const BillStore &bills, const Json &bill);

// A return's note as the reports name it: the number it goes by (its books' noteNumberOf) and the
// amount of the credit note (of a sale return) or debit note (of a purchase return) it raised, or
// of what a return refunded to an account refunded.
struct ReturnNote {
    std::string number;
    long long amountPaise = 0;
};
ReturnNote saleReturnNote(const Json &saleReturn);
ReturnNote purchaseReturnNote(const Json &purchaseReturn);

// The whole GST rate of a bill's or a purchase's line, CGST + SGST + IGST, and whether it was
// taxed as IGST (across states): every report and return reads a line's kind of supply alike.
double lineRatePercent(const Json &line);
bool lineTaxedAsIgst(const Json &line);

// The taxes a bill or purchase charges: CGST, SGST, IGST and cess; none on a reverse-charge bill,
// whose tax the recipient pays and its total leaves out.
long long taxPaiseOf(const Json &record);
// The names on a document's lines, each once, in the order of the lines they first stand on.
Json productNamesOf(const Json &record);
// The supplier's name as the purchase was made with it.
std::string supplierNameOf(const Json &purchase);

// One bill's profit: revenue its taxable value, cost of goods at the cost they had when sold.
// A sale return's is the same taken back: the revenue and the cost of what came back, negative.
struct BillProfit {
    long long revenue = 0;
    long long cogs = 0;
    long long profit() const { return revenue - cogs; }
};
BillProfit billProfitOf(const CatalogStore &catalog, const Json &bill);
BillProfit returnProfitOf(const CatalogStore &catalog, const BillStore &bills, const Json &saleReturn);
// The row of the bill-wise profit report (and of the profit and loss statement's revenue).
Json billwiseProfitRow(const Json &bill, const BillProfit &profit);
// A sale return's row there: its bill's customer, "Return of INV-000254", dated when recorded.
Json returnProfitRow(const Json &saleReturn, const BillProfit &profit);
// The row of the expense register (and of the profit and loss statement's expenses).
Json expenseRow(const ExpenseBook &expenses, const ExpenseBook::Expense &expense);

// Chart slices of label and rupees, in the order given.
Json chartSlices(const std::vector<std::pair<std::string, long long>> &slices);
// Sums by label, keeping the order in which labels first come.
class SliceSums {
public:
    void add(const std::string &label, long long paise);
    Json json() const { return chartSlices(m_slices); }

private:
    std::vector<std::pair<std::string, long long>> m_slices;
};
// One slice per IST day that has any amount, days in order, labelled "dd/MM"; over a period
// [from, to] of more than 62 days one slice per month instead, labelled "MMM yyyy".
Json dailyTrend(const std::vector<std::pair<LedgerInstant, long long>> &amounts, LedgerInstant from,
                LedgerInstant to);

} // namespace devbackend
