/*
 * Checks that the sales-side report endpoints agree with one another and with the store behind
 * them. A test slot builds its own ReportRouteBackend, may post bills, purchases or returns over
 * HTTP, then reads reports as JSON. SalesPeriod gathers nine reports of one date range, and the
 * verify helpers cross-check them against each other and against figures that billIdsWithGst,
 * returnedTaxableOf and returnNotesOf take straight from the store under its lock. Report amounts
 * are compared in whole paise, so sums are exact. A failed QCOMPARE or QVERIFY leaves just the
 * function it stands in, so the slot carries on after a failed helper.
 */
#include "report_route_backend.h"
#include "support/test_main.h"

#include <QTest>

#include <algorithm>
#include <map>

#include <set>

using devbackend::Json;

using namespace std::chrono;

namespace {

// Adds one money field over the rows in integer paise, so many small amounts add up without
// floating-point drift; no rows give 0. The key must be present in the rows, because operator[] on
// a const nlohmann object cannot add a missing one.
long long salesSumOf(const Json &rows, const char *key)
{
    long long sum = 0;
    for (const Json &row : rows)
        sum += routePaise(row[key]);
    return sum;
}

// The days of a trend are in order, each once; its slices sum to the total.
void verifySlices(const Json &slices, long long total, bool daily)
{
    // Runs for both kinds of chart, and an empty chart passes when the total is 0.
    QCOMPARE(salesSumOf(slices, "value"), total);
    if (!daily)
        return;
    // insert().second is false for a label already in the set, so a day split over two slices
    // fails here, and the dumped slice shows which one.
    std::set<std::string> labels;
    for (const Json &slice : slices)
        QVERIFY2(labels.insert(slice["label"].get<std::string>()).second, slice.dump().c_str());
}

// Rows are in date order under key.
void verifyDateOrder(const Json &rows, const char *key)
{
    // Empty until the first row has been read, so that row has nothing to be compared with.
    std::optional<system_clock::time_point> previous;
    for (const Json &row : rows) {
        const auto at = devbackend::parseInstant(row[key].get<std::string>());
        // The check has to come before the dereferences below, since a date that does not parse
        // yields no value.
        QVERIFY(at);
        // Equal instants pass, so rows may share a date; a step backwards fails.
        QVERIFY(!previous || *previous <= *at);
        previous = at;
    }
}

// Every report of one period, read once, and the ids of the store's bills with GST.
struct SalesPeriod {
    Json sales;
    Json purchases;
    Json expenses;
    Json transactions;
    Json billwise;
    Json dayBook;
    Json profitAndLoss;
    Json gst;
    Json salePurchase;

    // The reports are fetched one after another, in the order the members are declared. They can
    // be compared with each other because they share one query string and nothing is written to
    // the backend between the requests.
    SalesPeriod(ReportRouteBackend &b, const std::string &query)
        : sales(b.json("/reports/sales-register" + query))
        , purchases(b.json("/reports/purchase-register" + query))
        , expenses(b.json("/reports/expense-register" + query))
        , transactions(b.json("/reports/all-transactions" + query))
        , billwise(b.json("/reports/billwise-profit" + query))
        , dayBook(b.json("/reports/day-book" + query))
        , profitAndLoss(b.json("/reports/profit-and-loss" + query))
        , gst(b.json("/reports/gst" + query))
        , salePurchase(b.json("/reports/sale-purchase-by-category-item" + query))
    {
    }
};

// Reads the bills under the store lock and returns copies of their ids, so the caller can use the
// set after the lock is gone. A bill without a taxMode falls back to the empty string and is left
// out.
std::set<std::string> billIdsWithGst(ReportRouteBackend &b)
{
    std::set<std::string> ids;
    const std::unique_lock storeLock = b.backend->lockStore("org_1");
    for (const auto &document : b.backend->store().billsOf("org_1").documents) {
        if (document.family == "bills" && document.record.value("taxMode", "") == "WITH_GST")
            ids.insert(document.record["id"].get<std::string>());
    }
    return ids;
}

// The taxable value each sale return recorded in IST days first..last takes back, by return.
std::map<std::string, long long> returnedTaxableOf(ReportRouteBackend &b, sys_days first, sys_days last)
{
    // IST runs 330 minutes ahead of UTC, so an IST day starts at 18:30 UTC the evening before: for
    // 1 March 2019 this is 2019-02-28T18:30Z.
    const auto from = first - minutes(330);
    // The last millisecond of the last IST day, to be compared inclusively: for 31 March 2019 it
    // is 2019-03-31T18:29:59.999Z.
    const auto to = last + days(1) - minutes(330) - milliseconds(1);
    std::map<std::string, long long> taxable;
    const std::unique_lock storeLock = b.backend->lockStore("org_1");
    for (const auto &saleReturn : b.backend->store().returnBooks["org_1"].returns) {
        const auto at = devbackend::parseInstant(saleReturn.record["createdAt"].get<std::string>());
        // Skipping comes before the map is touched, so a return outside the period, or one whose
        // time does not parse, gets no key. verifyProfit depends on that, since it expects a row
        // for each key.
        if (!at || *at < from || *at > to)
            continue;
        // operator[] creates the entry at 0, so a return is listed even if its lines add up to
        // nothing.
        long long &sum = taxable[saleReturn.record["id"].get<std::string>()];
        for (const Json &line : saleReturn.record["items"])
            sum += routePaise(line["taxableAmount"]);
    }
    return taxable;
}

// The returns recorded in IST days first..last, each for its whole amount: how many and their sum,
// sale returns (credit notes) and purchase returns (debit notes) apart.
struct ReturnNotes {
    // The defaults matter: a value-initialised ReturnNotes stands for a period without returns,
    // and walkInsAndBillsWithoutGst passes one as such.
    std::size_t credit = 0;
    // Sum of totalRefundAmount, the whole amount the day book shows; the taxable sum below comes
    // from the lines instead and is what the stock report is netted by.
    long long creditPaise = 0;
    long long creditTaxable = 0; // what its lines take back of what was sold
    std::size_t debit = 0;
    long long debitPaise = 0;
    long long debitTaxable = 0;
};

// Gathers counts and sums in one pass per kind of return, using the same IST day bounds as
// returnedTaxableOf so that both describe the same returns.
ReturnNotes returnNotesOf(ReportRouteBackend &b, sys_days first, sys_days last)
{
    const auto from = first - minutes(330);
    const auto to = last + days(1) - minutes(330) - milliseconds(1);
    // Both ends are inclusive, because the upper bound is already the last millisecond of the
    // period. A time that does not parse counts as outside.
    const auto within = [&](const Json &record) {
        const auto at = devbackend::parseInstant(record["createdAt"].get<std::string>());
        return at && *at >= from && *at <= to;
    };
    ReturnNotes notes;
    const std::unique_lock storeLock = b.backend->lockStore("org_1");
    for (const auto &saleReturn : b.backend->store().returnBooks["org_1"].returns) {
        if (within(saleReturn.record)) {
            ++notes.credit;
            notes.creditPaise += routePaise(saleReturn.record["totalRefundAmount"]);
            for (const Json &line : saleReturn.record["items"])
                notes.creditTaxable += routePaise(line["taxableAmount"]);
        }
    }
    // Purchase returns are stored as plain JSON, whereas the sale returns above are wrapped and
    // read through their record member.
    for (const Json &purchaseReturn : b.backend->store().purchaseReturnBooks["org_1"].returns) {
        if (within(purchaseReturn)) {
            ++notes.debit;
            notes.debitPaise += routePaise(purchaseReturn["totalRefundAmount"]);
            for (const Json &line : purchaseReturn["items"])
                notes.debitTaxable += routePaise(line["taxableAmount"]);
        }
    }
    return notes;
}

// The registers: totals are their rows, counts their rows, the charts their totals; the bills
// with GST are the Basic GST report's sales and the purchases its purchase side.
void verifyRegisters(const SalesPeriod &p, const std::set<std::string> &withGst, const ReturnNotes &notes)
{
    const Json &sales = p.sales;
    QVERIFY(sales.is_object());
    // Count and totals are recomputed from the rows, so a report that filters its rows and its
    // totals differently fails here.
    QCOMPARE(sales["invoiceCount"].get<std::size_t>(), sales["rows"].size());
    QCOMPARE(salesSumOf(sales["rows"], "taxableAmount"), routePaise(sales["totalTaxableAmount"]));
    QCOMPARE(salesSumOf(sales["rows"], "taxAmount"), routePaise(sales["totalTax"]));
    const long long grand = routePaise(sales["totalGrandTotal"]);
    QCOMPARE(salesSumOf(sales["rows"], "grandTotal"), grand);
    verifySlices(sales["byPaymentStatus"], grand, false);
    verifySlices(sales["dailyTrend"], grand, true);
    verifyDateOrder(sales["rows"], "billDate");
    // The register's rows are split in two by whether the store has the bill as WITH_GST. One part
    // has to equal the GST report's sales, the other its left-out bills.
    long long gstTaxable = 0, gstTax = 0, otherTaxable = 0, otherTax = 0;
    std::size_t others = 0;
    for (const Json &row : sales["rows"]) {
        if (withGst.count(row["id"].get<std::string>())) {
            gstTaxable += routePaise(row["taxableAmount"]);
            gstTax += routePaise(row["taxAmount"]);
        } else {
            otherTaxable += routePaise(row["taxableAmount"]);
            otherTax += routePaise(row["taxAmount"]);
            ++others;
        }
        // A bill has to name at least one product.
        QVERIFY(row["productNames"].is_array() && !row["productNames"].empty());
    }
    const Json &gstSales = p.gst["sales"];
    QCOMPARE(gstTaxable, routePaise(gstSales["totalTaxableAmount"]));
    // The register has a single tax figure per bill, while the GST report keeps GST and cess
    // apart, so the two are added before comparing.
    QCOMPARE(gstTax, routePaise(gstSales["totalGstCollected"]) + routePaise(gstSales["totalCessCollected"]));
    // What the GST report leaves out is the rest of the register, in value and in tax as the
    // register counts it.
    const Json &leftOut = p.gst["leftOutBills"];
    QCOMPARE(leftOut["count"].get<std::size_t>(), others);
    QCOMPARE(routePaise(leftOut["taxableValue"]), otherTaxable);
    QCOMPARE(routePaise(leftOut["taxAmount"]), otherTax);
    // Closes the loop: the GST part and the left-out part together make up the whole register, so
    // no bill is missing from both or counted in both.
    QCOMPARE(gstTaxable + routePaise(leftOut["taxableValue"]), routePaise(sales["totalTaxableAmount"]));
    QCOMPARE(gstTax + routePaise(leftOut["taxAmount"]), routePaise(sales["totalTax"]));

    const Json &purchases = p.purchases;
    QVERIFY(purchases.is_object());
    QCOMPARE(purchases["entryCount"].get<std::size_t>(), purchases["rows"].size());
    QCOMPARE(salesSumOf(purchases["rows"], "subtotal"), routePaise(purchases["totalSubtotal"]));
    QCOMPARE(salesSumOf(purchases["rows"], "taxAmount"), routePaise(purchases["totalTax"]));
    const long long bought = routePaise(purchases["totalGrandTotal"]);
    QCOMPARE(salesSumOf(purchases["rows"], "grandTotal"), bought);
    verifySlices(purchases["bySupplier"], bought, false);
    verifySlices(purchases["dailyTrend"], bought, true);
    verifyDateOrder(purchases["rows"], "purchaseDate");
    // The purchase side has no split by tax mode: the register's full subtotal and tax are
    // expected in the GST report.
    QCOMPARE(routePaise(purchases["totalSubtotal"]), routePaise(p.gst["purchases"]["totalTaxableAmount"]));
    QCOMPARE(routePaise(purchases["totalTax"]), routePaise(p.gst["purchases"]["totalGstPaid"]));

    const Json &expenses = p.expenses;
    QVERIFY(expenses.is_object());
    QCOMPARE(expenses["entryCount"].get<std::size_t>(), expenses["rows"].size());
    const long long spent = routePaise(expenses["totalAmount"]);
    QCOMPARE(salesSumOf(expenses["rows"], "amount"), spent);
    verifySlices(expenses["byCategory"], spent, false);
    verifySlices(expenses["dailyTrend"], spent, true);
    verifyDateOrder(expenses["rows"], "expenseDate");

    // The stock reports' sales and purchases by item are the registers' taxable values less what
    // came back in the period.
    QCOMPARE(routePaise(p.salePurchase["totalSoldValue"]), routePaise(sales["totalTaxableAmount"]) - notes.creditTaxable);
    // Debit notes lower what was bought by the taxable value of their lines, not by the refund
    // total, because the subtotal they are taken from is before tax.
    QCOMPARE(routePaise(p.salePurchase["totalPurchasedValue"]),
             routePaise(purchases["totalSubtotal"]) - notes.debitTaxable);
}

// Credit and debit split the movements by sign, each the sum of the rows it stands under, a
// reversal where its row shows; each account's activity is its share of them. Rows come in date
// order, and each account's balance runs in that order.
void verifyTransactions(const Json &report)
{
    QVERIFY(report.is_object());
    long long credit = 0, debit = 0;
    // The latest resulting balance seen for an account, in paise; it is what the account's next
    // row has to build on.
    std::map<std::string, long long> balances;
    for (const Json &row : report["transactions"]) {
        // The sign decides the side and the debit total is kept positive: an amount of -250.00
        // adds 25000 to debit, and a zero row adds nothing to credit.
        const long long amount = routePaise(row["amount"]);
        (amount >= 0 ? credit : debit) += amount >= 0 ? amount : -amount;
        const std::string account = row["accountId"].get<std::string>();
        // The first row of an account is not checked, as the balance before the period is not in
        // the report. From then on each row must continue the one before: after 100000, an amount
        // of -25000 must leave 75000.
        if (balances.contains(account))
            QCOMPARE(routePaise(row["resultingBalance"]), balances[account] + amount);
        balances[account] = routePaise(row["resultingBalance"]);
    }
    QCOMPARE(routePaise(report["totalCredit"]), credit);
    QCOMPARE(routePaise(report["totalDebit"]), debit);
    // Activity counts movements in both directions as positive, so the slices add up to credit
    // plus debit and not to their difference.
    verifySlices(report["byAccount"], credit + debit, false);
    verifyDateOrder(report["transactions"], "createdAt");
}

// Bill-wise profit is the sales register's bills at their taxable value, and the period's sale
// returns taking back the taxable value they refund; its totals are the profit and loss
// statement's revenue and cost, whose rows are these and the expense register's.
void verifyProfit(const SalesPeriod &p, std::map<std::string, long long> returnedTaxable)
{
    // The map of returns is taken by value because this function crosses off each return as its
    // row turns up.
    const Json &billwise = p.billwise;
    QVERIFY(billwise.is_object());
    // Index of the next sales register row to match. Return rows may stand anywhere between, but
    // the bills must appear in the same order as in the register.
    std::size_t bills = 0;
    for (const Json &row : billwise["rows"]) {
        const std::string id = row["id"].get<std::string>();
        if (returnedTaxable.contains(id)) {
            QCOMPARE(routePaise(row["revenue"]), -returnedTaxable[id]);
            // A return gives cost back, so its cost is negative, or zero for goods that cost
            // nothing.
            QVERIFY(routePaise(row["cogs"]) <= 0);
            // Erasing makes a second row for the same return fall into the bill branch, where its
            // id does not match; whatever is left after the loop is a return that had no row.
            returnedTaxable.erase(id);
        } else {
            // Guards the indexing below when there are more bill rows than the register has.
            QVERIFY(bills < p.sales["rows"].size());
            QVERIFY(row["id"] == p.sales["rows"][bills]["id"]);
            QCOMPARE(routePaise(row["revenue"]), routePaise(p.sales["rows"][bills]["taxableAmount"]));
            ++bills;
        }
        const long long profit = routePaise(row["revenue"]) - routePaise(row["cogs"]);
        QCOMPARE(routePaise(row["profit"]), profit);
        const double revenue = row["revenue"].get<double>();
        // Percent to two decimals: profit times 10000 over revenue, rounded, then divided by 100.
        // Profit 10000 on revenue 30000 paise gives 3333.33, then 3333, then 33.33. On a return
        // both figures are negative, so the margin comes out as for a sale. Zero revenue gives 0
        // instead of a division by zero.
        const double margin = revenue == 0 ? 0 : std::round(double(profit) * 10000 / double(routePaise(row["revenue"]))) / 100;
        QCOMPARE(row["marginPercent"].get<double>(), margin);
    }
    // With the check inside the loop, this shows that no bill of the register is missing at the
    // end.
    QCOMPARE(bills, p.sales["rows"].size());
    QVERIFY(returnedTaxable.empty());
    verifyDateOrder(billwise["rows"], "billDate");
    QCOMPARE(salesSumOf(billwise["rows"], "revenue"), routePaise(billwise["totalRevenue"]));
    QCOMPARE(salesSumOf(billwise["rows"], "cogs"), routePaise(billwise["totalCogs"]));
    QCOMPARE(salesSumOf(billwise["rows"], "profit"), routePaise(billwise["totalProfit"]));
    // The order of the two slices is fixed. The cost slice is compared directly; the profit slice
    // follows from both having to add up to the revenue.
    const Json &breakdown = billwise["profitBreakdown"];
    QCOMPARE(breakdown.size(), std::size_t(2));
    QVERIFY(breakdown[0]["label"] == "COGS" && breakdown[1]["label"] == "Profit");
    QCOMPARE(routePaise(breakdown[0]["value"]), routePaise(billwise["totalCogs"]));
    verifySlices(breakdown, routePaise(billwise["totalRevenue"]), false);

    const Json &statement = p.profitAndLoss;
    QVERIFY(statement.is_object());
    const Json &figures = statement["profitLoss"];
    QCOMPARE(routePaise(figures["revenue"]), routePaise(billwise["totalRevenue"]));
    QCOMPARE(routePaise(figures["costOfGoodsSold"]), routePaise(billwise["totalCogs"]));
    QCOMPARE(routePaise(figures["grossProfit"]), routePaise(billwise["totalProfit"]));
    QCOMPARE(routePaise(figures["totalExpenses"]), routePaise(p.expenses["totalAmount"]));
    // Net profit is worked out from the statement's own gross profit and expenses, both already
    // tied to the other reports above.
    QCOMPARE(routePaise(figures["netProfit"]), routePaise(figures["grossProfit"]) - routePaise(figures["totalExpenses"]));
    // Compares the arrays whole, so the same rows with the same fields in the same order are
    // required, not merely equal totals.
    QVERIFY(statement["revenueTransactions"] == billwise["rows"]);
    QVERIFY(statement["expenseTransactions"] == p.expenses["rows"]);
    verifySlices(statement["revenueBreakdown"], routePaise(figures["revenue"]), false);
    // Both reports must give back the same period bounds, or their equal figures would be labelled
    // with different dates.
    QVERIFY(figures["from"] == billwise["from"]);
    QVERIFY(figures["to"] == billwise["to"]);
}

// The day book: every sale in at its grand total, every purchase and expense out, every credit
// note out and every debit note in, each for its whole amount.
void verifyDayBook(const SalesPeriod &p, const ReturnNotes &notes)
{
    const Json &book = p.dayBook;
    QVERIFY(book.is_object());
    // The expected number is built from the three registers and the notes found in the store, so
    // an entry dropped or listed twice is noticed even if its amount is zero.
    QCOMPARE(book["entries"].size(), p.sales["rows"].size() + p.purchases["rows"].size() + p.expenses["rows"].size()
                                         + notes.credit + notes.debit);
    long long in = 0, out = 0;
    std::size_t credit = 0, debit = 0;
    for (const Json &entry : book["entries"]) {
        const std::string direction = entry["direction"].get<std::string>();
        QVERIFY(direction == "in" || direction == "out");
        // Amounts carry no sign here; direction alone tells which way the money counts.
        QVERIFY(routePaise(entry["amount"]) >= 0);
        (direction == "in" ? in : out) += routePaise(entry["amount"]);
        // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
        credit += entry["type"] == "CREDIT_NOTE";
        debit += entry["type"] == "DEBIT_NOTE";
        if (entry["type"] == "CREDIT_NOTE" || entry["type"] == "DEBIT_NOTE")
            QCOMPARE(direction, std::string(entry["type"] == "DEBIT_NOTE" ? "in" : "out"));
    }
    QCOMPARE(credit, notes.credit);
    QCOMPARE(debit, notes.debit);
    QCOMPARE(routePaise(book["totalIn"]), in);
    QCOMPARE(routePaise(book["totalOut"]), out);
    // The registers hold no returns, so the notes are added on: debit notes raise what comes in,
    // and credit notes raise what goes out in the next check.
    QCOMPARE(in, routePaise(p.sales["totalGrandTotal"]) + notes.debitPaise);
    QCOMPARE(out, routePaise(p.purchases["totalGrandTotal"]) + routePaise(p.expenses["totalAmount"]) + notes.creditPaise);
    QCOMPARE(routePaise(book["net"]), in - out);
    // As with the accounts in verifyTransactions, the slices show volume, so money in and money
    // out are added together.
    verifySlices(book["byType"], in + out, false);
    verifyDateOrder(book["entries"], "date");
}

} // namespace

// Qt Test runs the private slots, and a slot named with _data supplies the rows for the slot it is
// named after. No state is kept in the class: a slot creates its backend as a local, so bills and
// returns posted for one row are not there for the next.
class SalesReportRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void figuresAgree_data();
    void figuresAgree();
    void stockValueIsTheDashboardsInventory();
    void walkInsAndBillsWithoutGst();
    void profitKeepsTheCostWhenSold_data();
    void profitKeepsTheCostWhenSold();
    void returnsAreNettedAndListed_data();
    void returnsAreNettedAndListed();
    void transactionsRunInDateOrder();
    void refusals_data();
    void refusals();
};

// Runs the same cross-checks on a small and on a large data set; the flag picks both the seed and
// the financial year that is examined.
void SalesReportRoutesTest::figuresAgree_data()
{
    QTest::addColumn<bool>("busyYear");
    QTest::newRow("default seed") << false;
    QTest::newRow("busy year") << true;
}

// A month, a quarter and a financial year: the current one, or the busy one before it.
void SalesReportRoutesTest::figuresAgree()
{
    QFETCH(bool, busyYear);
    ReportRouteBackend b(busyYear);
    // Read once before the loop, as nothing here adds bills and the set is not limited to a
    // period.
    const std::set<std::string> withGst = billIdsWithGst(b);
    std::size_t yearBills = 0;
    for (const auto &[first, last] : ReportRouteBackend::periodsOf(ReportRouteBackend::financialYear(busyYear))) {
        const SalesPeriod period(b, ReportRouteBackend::dayQuery(first, last));
        const ReturnNotes notes = returnNotesOf(b, first, last);
        verifyRegisters(period, withGst, notes);
        verifyTransactions(period.transactions);
        verifyProfit(period, returnedTaxableOf(b, first, last));
        verifyDayBook(period, notes);
        // Overwritten on each pass, so the check after the loop sees the last period's count; it
        // needs the year to be the last of the periods.
        yearBills = period.sales["rows"].size();
    }
    // Empty reports would agree with each other trivially. The floor makes sure there was
    // something to compare: one bill in the default seed, 12,000 in the busy year.
    QVERIFY(yearBills >= (busyYear ? 12'000u : 1u));
}

// The stock at cost is the financial dashboard's inventory, whatever period the dashboard covers.
void SalesReportRoutesTest::stockValueIsTheDashboardsInventory()
{
    ReportRouteBackend b;
    const auto periods = ReportRouteBackend::periodsOf(ReportRouteBackend::financialYear(false));
    // The dashboard needs a period and is given the first one, while the stock summary takes none;
    // the inventory value must be the same regardless.
    const Json dashboard = b.json("/reports/financial-dashboard" +
                                  ReportRouteBackend::dayQuery(periods[0].first, periods[0].second));
    const Json summary = b.json("/reports/stock-summary");
    QVERIFY(dashboard.is_object() && summary.is_object());
    QCOMPARE(routePaise(summary["totalStockValueAtCost"]), routePaise(dashboard["inventoryValue"]));
}

// A walk-in sale without GST: no customer, no tax, its grand total its taxable value rounded, and
// its line's name listed; it counts in the register and the day book but not in the GST report.
void SalesReportRoutesTest::walkInsAndBillsWithoutGst()
{
    ReportRouteBackend b;
    std::string productId, productName;
    {
        // The inner scope releases the store lock before the request below is sent. Id and name
        // are copied out because they are used after that, and front() needs the catalog to hold
        // at least one product.
        const std::unique_lock storeLock = b.backend->lockStore("org_1");
        const auto &product = b.backend->store().catalogs["org_1"].products.front();
        productId = product.id;
        productName = product.name;
    }
    // No customerId is sent, which makes it a walk-in sale. The bill date is 11:30 IST on 11 March
    // 2019, well inside the period queried below.
    const Json body{{"items", Json::array({Json{{"productId", productId}, {"quantity", 3}}})},
                    {"taxMode", "WITHOUT_GST"},
                    {"billDate", "2019-03-11T06:00:00.000Z"}};
    const auto made = b.client->Post("/bills", {{"Authorization", "Bearer shop"}}, body.dump(), "application/json");
    // The result is tested first, as it holds no response to read a status from when the request
    // itself failed.
    QVERIFY(made && made->status == 201);
    // March 2019 in IST days. The checks for exactly one row and one entry need the seed to have
    // nothing in that month.
    const std::string query = "?from=2019-02-28T18:30:00.000Z&to=2019-03-31T18:29:59.999Z";
    const SalesPeriod p(b, query);
    QCOMPARE(p.sales["rows"].size(), std::size_t(1));
    const Json &row = p.sales["rows"][0];
    QVERIFY(row["customerName"].is_null());
    QVERIFY(row["productNames"] == Json::array({productName}));
    QCOMPARE(routePaise(row["taxAmount"]), 0LL);
    // The request carries no payment, so the whole bill is still owed.
    QCOMPARE(row["paymentStatus"].get<std::string>(), std::string("DUE"));
    QCOMPARE(p.dayBook["entries"].size(), std::size_t(1));
    QCOMPARE(p.dayBook["entries"][0]["direction"].get<std::string>(), std::string("in"));
    QCOMPARE(routePaise(p.gst["sales"]["totalTaxableAmount"]), 0LL);
    QVERIFY(p.billwise["rows"][0]["customerName"].is_null());
    // Empty notes and an empty map of returns state that nothing came back in the period, so a
    // return row in either report would fail.
    verifyDayBook(p, {});
    verifyProfit(p, {});
    QCOMPARE(p.gst["leftOutBills"]["count"].get<int>(), 1);
    QCOMPARE(routePaise(p.gst["leftOutBills"]["taxableValue"]), routePaise(row["taxableAmount"]));
}

void SalesReportRoutesTest::profitKeepsTheCostWhenSold_data()
{
    // Covers a later purchase, a return, and the two combined; returned is the quantity out of the
    // 4 sold, with 0 meaning that no return is posted.
    QTest::addColumn<bool>("boughtAgain");
    QTest::addColumn<double>("returned");
    QTest::newRow("bought again at another price") << true << 0.0;
    QTest::newRow("returned whole") << false << 4.0;
    // The telling case: the return comes after the price has changed, yet it must give back the
    // cost from the time of the sale.
    QTest::newRow("bought again, then part returned") << true << 1.0;
}

// A sale's cost of goods is what the goods cost when sold, whatever a later purchase pays; a
// return takes back its revenue and that cost, in bill-wise profit and in profit and loss alike.
void SalesReportRoutesTest::profitKeepsTheCostWhenSold()
{
    QFETCH(bool, boughtAgain);
    QFETCH(double, returned);
    ReportRouteBackend b;
    double cost = 0;
    {
        const std::unique_lock storeLock = b.backend->lockStore("org_1");
        // Read before the sale, since the purchase further down changes this price in the catalog.
        cost = b.backend->store().catalogs["org_1"].product("prd_23")->purchasePrice;
    }
    const sys_days today = ReportRouteBackend::istToday();
    const std::string query = ReportRouteBackend::dayQuery(today, today);
    const auto post = [&b](const char *path, const Json &body) {
        const auto res = b.client->Post(path, {{"Authorization", "Bearer shop"}}, body.dump(), "application/json");
        // QVERIFY cannot be used in a lambda that returns a value, so a failed request gives a
        // discarded Json and the caller's is_object() check reports it.
        return res && res->status == 201 ? parsed(res) : Json(Json::value_t::discarded);
    };
    // Other bills may already be dated today, so the statement is read beforehand and the test
    // compares the change, not the absolute figures.
    const Json before = b.json("/reports/profit-and-loss" + query)["profitLoss"];

    const Json bill = post("/bills", Json{{"customerId", "cus_1"},
                                          {"items", Json::array({Json{{"productId", "prd_23"}, {"quantity", 4},
                                                                      {"unitPriceOverride", 100}}})}});
    QVERIFY(bill.is_object());
    if (boughtAgain) {
        // The new rate is 37.50 above the old cost, so a cost of goods taken from the current
        // price would differ plainly from the one expected.
        const Json bought = post("/purchases", Json{{"supplierId", "sup_1"},
                                                   {"supplierName", "Deccan Wholesale"},
                                                   {"purchaseDate", devbackend::isoInstant(b.backend->now())},
                                                   {"items", Json::array({Json{{"productId", "prd_23"},
                                                                               {"quantity", 10},
                                                                               {"purchaseRate", cost + 37.5},
                                                                               {"cgstPercent", 9},
                                                                               {"sgstPercent", 9},
                                                                               {"igstPercent", 0}}})}});
        QVERIFY(bought.is_object());
        const std::unique_lock storeLock = b.backend->lockStore("org_1");
        // Confirms that the purchase really moved the catalog price; otherwise the later cost
        // check would pass without proving anything. The lock ends with this block, before the
        // return is posted.
        QCOMPARE(b.backend->store().catalogs["org_1"].product("prd_23")->purchasePrice, cost + 37.5);
    }
    Json saleReturn;
    if (returned > 0) {
        saleReturn = post("/returns", Json{{"billId", bill["id"]},
                                           {"items", Json::array({Json{{"billItemId", bill["items"][0]["id"]},
                                                                       {"quantity", returned}}})},
                                           {"reason", "Damaged"},
                                           {"refundMethod", "CREDIT_NOTE"}});
        QVERIFY(saleReturn.is_object());
    }

    // Worked out in paise from the cost at the time of sale. Were that cost 62.50 with 1 of 4
    // returned, the sale would cost 25000 and the return give back 6250, a net change of 18750.
    const long long soldCost = std::llround(4 * cost * 100);
    const long long returnedCost = std::llround(returned * cost * 100);
    const long long returnedTaxable = std::llround(returned * 100 * 100);
    const Json billwise = b.json("/reports/billwise-profit" + query);
    // Looks a row up by document id, since bills and returns share the list; a missing id gives a
    // null Json.
    const auto rowOf = [&billwise](const Json &id) {
        const auto row = std::find_if(billwise["rows"].begin(), billwise["rows"].end(),
                                      [&id](const Json &r) { return r["id"] == id; });
        return row != billwise["rows"].end() ? *row : Json();
    };
    const Json billRow = rowOf(bill["id"]);
    // 4 pieces at the overridden price of 100.00 make 400.00, and tax is not part of the revenue.
    QCOMPARE(routePaise(billRow["revenue"]), 40000LL);
    QCOMPARE(routePaise(billRow["cogs"]), soldCost);
    if (returned > 0) {
        const Json returnRow = rowOf(saleReturn["id"]);
        QCOMPARE(routePaise(returnRow["revenue"]), -returnedTaxable);
        QCOMPARE(routePaise(returnRow["cogs"]), -returnedCost);
    }
    const Json after = b.json("/reports/profit-and-loss" + query)["profitLoss"];
    // With 1 piece returned the change is 40000 - 10000 = 30000 paise; with all 4 returned it is
    // 0, and so is the change in cost.
    QCOMPARE(routePaise(after["revenue"]) - routePaise(before["revenue"]), 40000 - returnedTaxable);
    QCOMPARE(routePaise(after["costOfGoodsSold"]) - routePaise(before["costOfGoodsSold"]), soldCost - returnedCost);
    QCOMPARE(routePaise(after["revenue"]), routePaise(billwise["totalRevenue"]));
    QCOMPARE(routePaise(after["costOfGoodsSold"]), routePaise(billwise["totalCogs"]));
}

// Iyer & Sons Traders' bills were recorded after this month's rent though made before it: the
// running balance follows the dates and ends at the account's balance.
void SalesReportRoutesTest::returnsAreNettedAndListed_data()
{
    QTest::addColumn<double>("soldBack");      // of 4 sold to Asha Traders at 100.00
    QTest::addColumn<QString>("saleMethod");   // how the sale return refunds
    QTest::addColumn<double>("boughtBack");    // of 10 bought from Deccan Wholesale at 60.00
    QTest::addColumn<QString>("purchaseMethod");
    QTest::addColumn<QString>("creditNote");   // the number the day book names it by, its start
    QTest::addColumn<QString>("debitNote");
    // The base case: with no return posted, the full sale and purchase must show and no note may
    // be added.
    QTest::newRow("nothing back") << 0.0 << "" << 0.0 << "" << "" << "";
    QTest::newRow("part of the sale back, store credit") << 1.0 << "CREDIT_NOTE" << 0.0 << "" << "CN-" << "";
    // ACCOUNT also needs an account id, which the test adds to the request. The day book is still
    // expected to show a credit note when the money is paid out.
    QTest::newRow("the whole sale back, refunded") << 4.0 << "ACCOUNT" << 0.0 << "" << "CN-" << "";
    QTest::newRow("goods sent back on a debit note") << 0.0 << "" << 3.0 << "DEBIT_NOTE" << "" << "DN-";
    QTest::newRow("both, the purchase refunded") << 1.0 << "CREDIT_NOTE" << 3.0 << "ACCOUNT" << "CN-" << "DN-";
}

// What comes back is netted where the profit and loss nets it: Sale & Purchase by Category & Item
// takes a sale return off what was sold and a purchase return off what was bought, quantity and
// value, in the item, its category and the totals; and the day book lists each note for its
// whole amount, a credit note out and a debit note in.
void SalesReportRoutesTest::returnsAreNettedAndListed()
{
    QFETCH(double, soldBack);
    QFETCH(QString, saleMethod);
    QFETCH(double, boughtBack);
    QFETCH(QString, purchaseMethod);
    QFETCH(QString, creditNote);
    QFETCH(QString, debitNote);
    ReportRouteBackend b;
    const sys_days today = ReportRouteBackend::istToday();
    const std::string query = ReportRouteBackend::dayQuery(today, today);
    const auto post = [&b](const char *path, const Json &body) {
        const auto res = b.client->Post(path, {{"Authorization", "Bearer shop"}}, body.dump(), "application/json");
        return res && res->status == 201 ? parsed(res) : Json(Json::value_t::discarded);
    };
    // Finds the traded product in a report. If it was not traded before the test, a row of zeros
    // stands in, so the differences below still work.
    const auto itemOf = [](const Json &report) {
        for (const Json &item : report["items"]) {
            if (item["productId"] == "prd_23")
                return item;
        }
        return Json{{"soldQty", 0}, {"soldValue", 0}, {"purchasedQty", 0}, {"purchasedValue", 0},
                    {"categoryName", nullptr}};
    };
    // These three snapshots must be taken before the first post, because the checks below measure
    // what the posts change.
    const Json before = b.json("/reports/sale-purchase-by-category-item" + query);
    const Json revenueBefore = b.json("/reports/profit-and-loss" + query)["profitLoss"]["revenue"];
    const Json bookBefore = b.json("/reports/day-book" + query);

    const Json bill = post("/bills", Json{{"customerId", "cus_1"},
                                          {"items", Json::array({Json{{"productId", "prd_23"}, {"quantity", 4},
                                                                      {"unitPriceOverride", 100}}})}});
    QVERIFY(bill.is_object());
    const Json bought = post("/purchases", Json{{"supplierId", "sup_1"},
                                               {"supplierName", "Deccan Wholesale"},
                                               {"purchaseDate", devbackend::isoInstant(b.backend->now())},
                                               {"items", Json::array({Json{{"productId", "prd_23"},
                                                                           {"quantity", 10},
                                                                           {"purchaseRate", 60},
                                                                           {"cgstPercent", 9},
                                                                           {"sgstPercent", 9},
                                                                           {"igstPercent", 0}}})}});
    QVERIFY(bought.is_object());
    Json saleReturn, purchaseReturn;
    if (soldBack > 0) {
        Json request{{"billId", bill["id"]},
                     {"items", Json::array({Json{{"billItemId", bill["items"][0]["id"]}, {"quantity", soldBack}}})},
                     {"reason", "Damaged"},
                     {"refundMethod", saleMethod.toStdString()}};
        // The account is sent for a refund to an account and left out for a note, which is why the
        // request is not const.
        if (saleMethod == "ACCOUNT")
            request["accountId"] = "acc_cash";
        saleReturn = post("/returns", request);
        QVERIFY(saleReturn.is_object());
    }
    if (boughtBack > 0) {
        Json request{{"purchaseId", bought["id"]},
                     {"items", Json::array({Json{{"purchaseItemId", bought["items"][0]["id"]},
                                                 {"quantity", boughtBack}}})},
                     {"reason", "Damaged"},
                     {"refundMethod", purchaseMethod.toStdString()}};
        if (purchaseMethod == "ACCOUNT")
            request["accountId"] = "acc_hdfc";
        purchaseReturn = post("/purchase-returns", request);
        QVERIFY(purchaseReturn.is_object());
    }

    const Json after = b.json("/reports/sale-purchase-by-category-item" + query);
    // What is left after returns, in paise: 1 of 4 sold back leaves 3 x 100.00 = 30000, and 3 of
    // 10 sent back leaves 7 x 60.00 = 42000.
    const long long soldValue = std::llround((4 - soldBack) * 100 * 100);
    const long long boughtValue = std::llround((10 - boughtBack) * 60 * 100);
    const Json itemBefore = itemOf(before);
    const Json item = itemOf(after);
    // Quantities are compared in thousandths, so 3 pieces are 3000 and fractional quantities would
    // stay exact to three places.
    QCOMPARE(routeMilli(item["soldQty"]) - routeMilli(itemBefore["soldQty"]), std::llround((4 - soldBack) * 1000));
    QCOMPARE(routePaise(item["soldValue"]) - routePaise(itemBefore["soldValue"]), soldValue);
    QCOMPARE(routeMilli(item["purchasedQty"]) - routeMilli(itemBefore["purchasedQty"]),
             std::llround((10 - boughtBack) * 1000));
    QCOMPARE(routePaise(item["purchasedValue"]) - routePaise(itemBefore["purchasedValue"]), boughtValue);
    // No other product is traded in between, so the totals must move by exactly what the one item
    // moved.
    QCOMPARE(routePaise(after["totalSoldValue"]) - routePaise(before["totalSoldValue"]), soldValue);
    QCOMPARE(routePaise(after["totalPurchasedValue"]) - routePaise(before["totalPurchasedValue"]), boughtValue);
    // Sold as the profit and loss counts revenue.
    const Json revenueAfter = b.json("/reports/profit-and-loss" + query)["profitLoss"]["revenue"];
    QCOMPARE(routePaise(revenueAfter) - routePaise(revenueBefore), soldValue);

    const Json book = b.json("/reports/day-book" + query);
    // Two entries for the bill and the purchase, and one more for each return posted; the
    // comparisons count as 0 or 1.
    QCOMPARE(book["entries"].size(), bookBefore["entries"].size() + 2 + (soldBack > 0) + (boughtBack > 0));
    const auto noteEntry = [&book](const char *type) {
        for (const Json &entry : book["entries"]) {
            // Asking for an invoice number in the description selects a note that refers to a
            // bill. The first match is returned, or null if there is none.
            if (entry["type"] == type && entry["description"].get<std::string>().find("INV-") != std::string::npos)
                return entry;
        }
        return Json();
    };
    if (soldBack > 0) {
        const Json entry = noteEntry("CREDIT_NOTE");
        QVERIFY(entry.is_object());
        QVERIFY(entry["description"].get<std::string>().starts_with("Credit note " + creditNote.toStdString()));
        // The note must name the very bill it was made for, which also shows that the entry found
        // is not some other credit note of the day.
        QVERIFY(entry["description"].get<std::string>().find(bill["invoiceNumber"].get<std::string>())
                != std::string::npos);
        QCOMPARE(entry["direction"].get<std::string>(), std::string("out"));
        QCOMPARE(routePaise(entry["amount"]), routePaise(saleReturn["totalRefundAmount"]));
    }
    if (boughtBack > 0) {
        for (const Json &entry : book["entries"]) {
            // Debit notes are picked out by the supplier's name; the ones that match must have the
            // expected number, direction and amount.
            if (entry["type"] != "DEBIT_NOTE" || entry["description"].get<std::string>().find("Deccan")
                                                     == std::string::npos)
                continue;
            QVERIFY(entry["description"].get<std::string>().starts_with("Debit note " + debitNote.toStdString()));
            QCOMPARE(entry["direction"].get<std::string>(), std::string("in"));
            QCOMPARE(routePaise(entry["amount"]), routePaise(purchaseReturn["totalRefundAmount"]));
        }
    }
    // The sale comes in and the purchase goes out at their grand totals, a credit note lowers the
    // net and a debit note raises it. The conditions keep the test from reading a refund amount
    // out of a return that was not posted.
    QCOMPARE(routePaise(book["net"]) - routePaise(bookBefore["net"]),
             routePaise(bill["grandTotal"]) - routePaise(bought["grandTotal"])
                 - (soldBack > 0 ? routePaise(saleReturn["totalRefundAmount"]) : 0)
                 + (boughtBack > 0 ? routePaise(purchaseReturn["totalRefundAmount"]) : 0));
}

// Checks running balances for a second store, org_3, with a token registered just for this test.
// The account's balance is read before the request and nothing is written in between, so the
// report's last row must end on it. That requires the latest movement in the window to belong to
// acc_iyer_bank.
void SalesReportRoutesTest::transactionsRunInDateOrder()
{
    ReportRouteBackend b;
    double balance = 0;
    {
        const std::unique_lock storeLock = b.backend->lockStore("org_3");
        const std::unique_lock accounts = b.backend->lockAccounts();
        // The token ties usr_2 to org_3 and is valid for one hour by the backend's own clock, not
        // the system's.
        b.backend->store().accessTokens["iyer"] = {"usr_2", "org_3", b.backend->now() + 1h};
        balance = b.backend->store().accountBooks["org_3"].account("acc_iyer_bank")->balance;
    }
    using namespace std::chrono;
    // Shifting by 330 minutes before flooring gives the IST date: 20:00 UTC on 10 June is 01:30 on
    // 11 June in India, so today is the 11th.
    const sys_days today = floor<days>(system_clock::now() + 330min);
    // From IST midnight 60 days ago up to the last millisecond of today, with the bounds formed as
    // in returnNotesOf.
    const std::string query = "?from=" + devbackend::isoInstant(today - days(60) - 330min) +
                              "&to=" + devbackend::isoInstant(today + days(1) - 330min - 1ms);
    const auto res = b.client->Get(("/reports/all-transactions" + query).c_str(), {{"Authorization", "Bearer iyer"}});
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    const Json report = parsed(res);
    // Fewer rows would say little about their order or about balances that run on.
    QVERIFY(report["transactions"].size() >= 3);
    verifyTransactions(report);
    QCOMPARE(routePaise(report["transactions"].back()["resultingBalance"]), std::llround(balance * 100));
}

void SalesReportRoutesTest::refusals_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("status");
    // April 2024 in IST days, a valid period, so that the outcome depends on the token alone.
    const QString april = QStringLiteral("?from=2024-03-31T18:30:00.000Z&to=2024-04-30T18:29:59.999Z");
    // Mixes plain reports with CSV and XLSX exports, so the same rules are checked on both kinds
    // of route.
    for (const char *path : {"/reports/sales-register", "/reports/purchase-register/export.csv",
                             "/reports/expense-register/export.xlsx", "/reports/all-transactions",
                             "/reports/billwise-profit", "/reports/day-book/export.csv", "/reports/profit-and-loss"}) {
        // The three rows per path separate the outcomes: valid bounds without the right give 403,
        // valid bounds with it give 200, and missing bounds give 400 to a token that may read
        // reports. addRow puts the path in the name to keep the names distinct.
        QTest::addRow("%s without sales report rights", path) << path + april << "partner" << 403;
        QTest::addRow("%s for the manager", path) << path + april << "manager" << 200;
        QTest::addRow("%s without bounds", path) << QString::fromLatin1(path) << "shop" << 400;
    }
    // Both bounds parse here but are in the wrong order, whereas in the next row one bound is not
    // a date; both must be refused as bad requests.
    QTest::newRow("from after to") << "/reports/day-book?from=2024-05-01T00:00:00.000Z&to=2024-04-01T00:00:00.000Z"
                                   << "shop" << 400;
    QTest::newRow("garbled bound") << "/reports/sales-register?from=yesterday&to=2024-04-01T00:00:00.000Z"
                                   << "shop" << 400;
}

void SalesReportRoutesTest::refusals()
{
    QFETCH(QString, target);
    QFETCH(QString, token);
    QFETCH(int, status);
    ReportRouteBackend b;
    const auto res = b.get(target.toStdString(), token.toStdString());
    QVERIFY(res);
    QCOMPARE(res->status, status);
    // A refusal has to explain itself in a message. For a 200 the body is not looked at, since it
    // may be a CSV or XLSX export and not JSON.
    if (status != 200)
        QVERIFY(!replyMessage(res).empty());
}

// The class with Q_OBJECT is defined in a source file, so the output of moc is included below,
// after the class it refers to.
TESSALY_TEST(SalesReportRoutesTest)

#include "test_sales_report_routes.moc"
