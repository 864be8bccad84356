#include "financial_report_requests_test.h"

#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/reports/financial_reports_repository.h"
#include "core/reports/report_summary_repository.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QTest>

#include <functional>
#include <map>

namespace {

// The two repositories over one test server that answers every path with an empty object.
struct FinancialRequestFixture {
    TestServer server;
    ApiClient api{createResilientClient(), server.baseUrl()};
    FinancialReportsRepository financial{api};
    ReportSummaryRepository summary{api};

    FinancialRequestFixture()
    {
        server.setFallback([](const httplib::Request &, httplib::Response &res) {
            res.status = 200;
            res.set_content("{}", "application/json");
        });
    }
    ~FinancialRequestFixture() { sharedNetworkAccessManager().clearConnectionCache(); }
};

using FinancialRequest = std::function<QCoro::Task<>(const FinancialRequestFixture &)>;

const ReportDayRange financialApril2024{QDate(2024, 4, 1), QDate(2024, 4, 30)};

const std::map<QString, FinancialRequest> &financialRequests()
{
    const QString token = QStringLiteral("t1");
    const ReportDayRange &april = financialApril2024;
    static const std::map<QString, FinancialRequest> requests{
        {"taxSummary", [=](const auto &f) { return ignoring(f.summary.getTaxSummary(token)); }},
        {"profitLoss", [=](const auto &f) { return ignoring(f.summary.getProfitLoss(token)); }},
        {"dashboard", [=](const auto &f) { return ignoring(f.financial.getDashboard(token, april)); }},
        {"dashboardXlsx", [=](const auto &f) { return ignoring(f.financial.exportDashboardXlsx(token, april)); }},
        {"dashboardCsv", [=](const auto &f) { return ignoring(f.financial.exportDashboardCsv(token, april)); }},
        {"cashflow", [=](const auto &f) { return ignoring(f.financial.getCashflow(token, april)); }},
        {"cashflowXlsx", [=](const auto &f) { return ignoring(f.financial.exportCashflowXlsx(token, april)); }},
        {"cashflowCsv", [=](const auto &f) { return ignoring(f.financial.exportCashflowCsv(token, april)); }},
        {"balanceSheet", [=](const auto &f) { return ignoring(f.financial.getBalanceSheet(token, april)); }},
        {"balanceSheetXlsx",
         [=](const auto &f) { return ignoring(f.financial.exportBalanceSheetXlsx(token, april)); }},
        {"balanceSheetCsv", [=](const auto &f) { return ignoring(f.financial.exportBalanceSheetCsv(token, april)); }},
        {"bankStatement",
         [=](const auto &f) { return ignoring(f.financial.getBankStatement(token, QStringLiteral("a&b"), april)); }},
        {"bankStatementXlsx",
         [=](const auto &f) {
             return ignoring(f.financial.exportBankStatementXlsx(token, QStringLiteral("a&b"), april));
         }},
        {"bankStatementCsv",
         [=](const auto &f) {
             return ignoring(f.financial.exportBankStatementCsv(token, QStringLiteral("a&b"), april));
         }},
        {"bankStatementPlainId",
         [=](const auto &f) { return ignoring(f.financial.getBankStatement(token, QStringLiteral("acc_2"), april)); }},
        {"partyLedger",
         [=](const auto &f) { return ignoring(f.financial.getPartyLedgerSummary(token, QStringLiteral("CUSTOMER"))); }},
        {"partyLedgerXlsx",
         [=](const auto &f) {
             return ignoring(f.financial.exportPartyLedgerSummaryXlsx(token, QStringLiteral("CUSTOMER")));
         }},
        {"partyLedgerCsv",
         [=](const auto &f) {
             return ignoring(f.financial.exportPartyLedgerSummaryCsv(token, QStringLiteral("SUPPLIER")));
         }},
    };
    return requests;
}

} // namespace

void FinancialReportRequestsTest::requestTarget_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("target");
    const QByteArray april("from=2024-03-31T18:30:00.000Z&to=2024-04-30T18:29:59.999Z");
    QTest::newRow("tax summary") << "taxSummary" << QByteArray("/reports/tax-summary");
    QTest::newRow("profit and loss") << "profitLoss" << QByteArray("/reports/profit-loss");
    QTest::newRow("dashboard") << "dashboard" << "/reports/financial-dashboard?" + april;
    QTest::newRow("dashboard xlsx") << "dashboardXlsx" << "/reports/financial-dashboard/export.xlsx?" + april;
    QTest::newRow("dashboard csv") << "dashboardCsv" << "/reports/financial-dashboard/export.csv?" + april;
    QTest::newRow("cash flow") << "cashflow" << "/reports/cashflow?" + april;
    QTest::newRow("cash flow xlsx") << "cashflowXlsx" << "/reports/cashflow/export.xlsx?" + april;
    QTest::newRow("cash flow csv") << "cashflowCsv" << "/reports/cashflow/export.csv?" + april;
    QTest::newRow("balance sheet") << "balanceSheet" << "/reports/balance-sheet?" + april;
    QTest::newRow("balance sheet xlsx") << "balanceSheetXlsx" << "/reports/balance-sheet/export.xlsx?" + april;
    QTest::newRow("balance sheet csv") << "balanceSheetCsv" << "/reports/balance-sheet/export.csv?" + april;
    QTest::newRow("bank statement, id encoded") << "bankStatement"
                                                << "/reports/bank-statement?accountId=a%26b&" + april;
    QTest::newRow("bank statement xlsx") << "bankStatementXlsx"
                                         << "/reports/bank-statement/export.xlsx?accountId=a%26b&" + april;
    QTest::newRow("bank statement csv") << "bankStatementCsv"
                                        << "/reports/bank-statement/export.csv?accountId=a%26b&" + april;
    QTest::newRow("bank statement, plain id") << "bankStatementPlainId"
                                              << "/reports/bank-statement?accountId=acc_2&" + april;
    QTest::newRow("party ledger") << "partyLedger" << QByteArray("/reports/party-ledger?partyType=CUSTOMER");
    QTest::newRow("party ledger xlsx") << "partyLedgerXlsx"
                                       << QByteArray("/reports/party-ledger/export.xlsx?partyType=CUSTOMER");
    QTest::newRow("party ledger csv") << "partyLedgerCsv"
                                      << QByteArray("/reports/party-ledger/export.csv?partyType=SUPPLIER");
}

// One GET per call, to exactly this target, with the caller's token.
void FinancialReportRequestsTest::requestTarget()
{
    QFETCH(QString, request);
    QFETCH(QByteArray, target);
    FinancialRequestFixture f;
    runTask(financialRequests().at(request)(f));
    QCOMPARE(f.server.requestCount(), 1);
    const RecordedRequest sent = f.server.lastRequest();
    QCOMPARE(sent.method, QStringLiteral("GET"));
    QCOMPARE(sent.target, target);
    QCOMPARE(sent.header("Authorization"), QByteArray("Bearer t1"));
}

// The CSV is kept byte for byte, whatever charset the reply names or leaves out.
void FinancialReportRequestsTest::csvSavedAsReceived()
{
    FinancialRequestFixture f;
    const std::string body = "Name,Due (\u20b9)\r\nAsha,12.50\r\n";
    f.server.on("GET", "/reports/party-ledger/export.csv", [&body](const httplib::Request &, httplib::Response &res) {
        res.status = 200;
        res.set_content(body, "text/csv");
    });
    const auto outcome = runTask(f.financial.exportPartyLedgerSummaryCsv(QStringLiteral("t1"), "CUSTOMER"));
    QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
    QCOMPARE(*outcome.value, QByteArray::fromStdString(body));
    QVERIFY(outcome.value->contains("\xE2\x82\xB9"));
}

TESSALY_TEST(FinancialReportRequestsTest)
