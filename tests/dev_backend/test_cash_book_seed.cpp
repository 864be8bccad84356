#include "dev_backend/server/cash_book_demo_seed.h"
#include "report_route_backend.h"
#include "support/test_main.h"

#include <QTest>

#include <map>
#include <set>

namespace {

using namespace std::chrono;

// Each movement is the one before plus its amount, account by account and in date order, and the
// last one is the account's balance.
void verifyCashSeedRunningBalances(const devbackend::AccountBook &book)
{
    std::map<std::string, long long> running;
    std::optional<system_clock::time_point> previous;
    for (const devbackend::AccountBook::Movement &movement : book.movements) {
        const auto at = devbackend::parseInstant(movement.createdAt);
        QVERIFY(at);
        QVERIFY2(!previous || *previous <= *at, movement.id.c_str());
        previous = at;
        long long &balance = running[movement.accountId];
        balance += std::llround(movement.amount * 100);
        QCOMPARE(std::llround(movement.resultingBalance * 100), balance);
    }
    for (const devbackend::AccountBook::Account &account : book.accounts)
        QCOMPARE(std::llround(account.balance * 100), running[account.id]);
}

} // namespace

class CashBookSeedTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // This month's cash books: the seeded bills' money in its accounts, expenses paid from them,
    // one expense of no account kept apart, and a deposit the cash flow leaves out.
    void thisMonthFillsTheCashBooks()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        devbackend::seedCashBookExamples(store, system_clock::now());
        verifyCashSeedRunningBalances(store.accountBooks["org_1"]);
        ReportRouteBackend b(std::move(store));
        const sys_days today = ReportRouteBackend::istToday();
        const year_month_day ymd{today};
        const std::string month = ReportRouteBackend::dayQuery(sys_days(ymd.year() / ymd.month() / 1), today);

        const devbackend::Json cash = b.json("/reports/cashflow" + month);
        QVERIFY(routePaise(cash["otherExpenses"]) >= 45000);
        std::set<std::string> types;
        for (const char *side : {"cashInByType", "cashOutByType"}) {
            for (const devbackend::Json &row : cash[side])
                types.insert(row["type"].get<std::string>());
        }
        QVERIFY(types.contains("EXPENSE"));
        QVERIFY(!types.contains("TRANSFER_IN") && !types.contains("TRANSFER_OUT"));

        const devbackend::Json statement = b.json("/reports/bank-statement" + month + "&accountId=acc_cash");
        bool deposit = false, paidBill = false;
        for (const devbackend::Json &row : statement["transactions"]) {
            deposit = deposit || row["type"] == "TRANSFER_OUT";
            paidBill = paidBill || (row["type"] == "PAYMENT_IN" && !row["productNames"].empty());
        }
        QVERIFY(deposit && paidBill);
    }

    // A busy financial year before this one: about 20,000 day book entries, thousands of cash
    // movements, every balance still adding up.
    void volumeYearFillsTheYearBefore()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        devbackend::seedCashBookExamples(store, system_clock::now());
        devbackend::seedCashVolumeYear(store, system_clock::now());
        verifyCashSeedRunningBalances(store.accountBooks["org_1"]);
        ReportRouteBackend b(std::move(store));
        const int start = ReportRouteBackend::financialYear(true);
        const std::string year = ReportRouteBackend::dayQuery(sys_days(std::chrono::year(start) / April / 1),
                                                              sys_days(std::chrono::year(start + 1) / March / 31));
        const devbackend::Json book = b.json("/reports/day-book" + year);
        QVERIFY2(book["entries"].size() >= 19'000 && book["entries"].size() <= 21'000,
                 std::to_string(book["entries"].size()).c_str());
        const devbackend::Json statement = b.json("/reports/bank-statement" + year + "&accountId=acc_cash");
        QVERIFY(statement["transactions"].size() >= 5'000);
        QCOMPARE(routePaise(statement["closingBalance"]), routePaise(statement["openingBalance"]) +
                                                              routePaise(statement["totalCredit"]) -
                                                              routePaise(statement["totalDebit"]));
    }
};

TESSALY_TEST(CashBookSeedTest)
#include "test_cash_book_seed.moc"
