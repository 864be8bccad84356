/*
 * Drives HsnSacReportController against a local HTTP server and checks what it exposes after loads
 * and exports: the report, both error texts, the busy flags, the change signal and the requests
 * sent. Each test builds its own ReportFixture and creates the controller from that fixture's api,
 * auth and clock. Replies are registered on the server before the request that needs them.
 * runTask() finishes a load or export before the checks, except in the overlapping-load test,
 * where setMonth() starts the loads and gates decide which reply comes first.
 */
#include "report_controller_test.h"

#include "report_fixture.h"
#include "support/test_main.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Registered without a query, because the server matches on the path alone; the two exports append
// their file name to it.
const QString hsnPath = QStringLiteral("/reports/hsn-sac-summary");

} // namespace

// The text has two sources. An error status shows the server's own message, or a general line when
// the body holds none; a 200 that cannot be read as a report, and a load while signed out, show
// the report's own text.
void ReportControllerTest::failedLoadText_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("signedOut");
    QTest::addColumn<QString>("text");
    const QString fixed = QStringLiteral("Failed to load the HSN/SAC summary.");
    QTest::newRow("the back-end's message") << 500 << QByteArray(R"({"message":"X"})") << false << "X";
    QTest::newRow("no message") << 502 << QByteArray("<html>") << false
                                << "Something went wrong. Please try again.";
    // Valid JSON, but without "to" and "rows", so it fails as a report and not as JSON.
    QTest::newRow("malformed reply") << 200 << QByteArray(R"({"from":"2025-05-01"})") << false << fixed;
    QTest::newRow("not JSON") << 200 << QByteArray("rows") << false << fixed;
    QTest::newRow("signed out") << 200 << QByteArray() << true << fixed;
}

void ReportControllerTest::failedLoadText()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, signedOut);
    QFETCH(QString, text);
    ReportFixture f;
    f.server.onJson("GET", hsnPath, status, body);
    if (signedOut)
        runTask(f.auth.logout());
    HsnSacReportController controller(HsnSacReportRepository(f.api), f.auth, f.clock);
    runTask(controller.load());
    // A failed load sets both texts, while a failed export sets error() alone, as failedExportText
    // checks.
    QCOMPARE(controller.error(), std::optional<QString>(text));
    QCOMPARE(controller.loadError(), std::optional<QString>(text));
    QVERIFY(!controller.isLoading());
    QVERIFY(!controller.report());
}

void ReportControllerTest::loadNotifiesTwiceAndKeepsTheReportOnFailure()
{
    ReportFixture f;
    f.server.onJson("GET", hsnPath, 200, QByteArray::fromStdString(ReportFixture::hsnReply()));
    HsnSacReportController controller(HsnSacReportRepository(f.api), f.auth, f.clock);
    // Attached after construction, so both signals counted below come from the one load().
    QSignalSpy changed(&controller, &ReportController::changed);
    runTask(controller.load());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(controller.report()->rows.at(0).hsnSacCode, std::optional<QString>(QStringLiteral("8471")));

    // Registering the same path again replaces the earlier reply, so one controller goes through
    // success, failure and success.
    f.server.onJson("GET", hsnPath, 503, R"({"message":"Busy"})");
    runTask(controller.load());
    QCOMPARE(controller.loadError(), std::optional<QString>(QStringLiteral("Busy")));
    // 118 comes from the first reply: the failed reload leaves that report readable beside the new
    // error.
    QCOMPARE(controller.report()->totalValue, 118.0);

    f.server.onJson("GET", hsnPath, 200, QByteArray::fromStdString(ReportFixture::hsnReply("null")));
    runTask(controller.load());
    // The next good load clears both errors, and a JSON null code arrives as an empty optional
    // instead of an empty string.
    QVERIFY(!controller.error() && !controller.loadError());
    QVERIFY(!controller.report()->rows.at(0).hsnSacCode);
}

// The exports ask for exactly the period the report was read for.
void ReportControllerTest::oneQueryForAllThreeRequests()
{
    ReportFixture f;
    f.server.onJson("GET", hsnPath, 200, QByteArray::fromStdString(ReportFixture::hsnReply()));
    f.server.on("GET", hsnPath + "/export.csv",
                [](const httplib::Request &, httplib::Response &res) { ReportFixture::reply(res, 200, "a", "text/csv"); });
    f.server.on("GET", hsnPath + "/export.xlsx", [](const httplib::Request &, httplib::Response &res) {
        ReportFixture::reply(res, 200, "PK", ReportFixture::xlsxType);
    });
    HsnSacReportController controller(HsnSacReportRepository(f.api), f.auth, f.clock);
    // Only the kind and the quarter are given, so the financial year stays the one the clock set.
    // On 10 May 2025 that is the year from April 2025, whose fourth quarter is January to March
    // 2026.
    controller.setPeriod(controller.period().copyWith({.type = ReportPeriodType::quarter, .quarterIndex = 4}));
    runTask(controller.load());
    runTask(controller.exportCsv());
    runTask(controller.exportXlsx());
    const std::vector<RecordedRequest> sent = f.server.requests();
    // Three in all, so setPeriod() sends nothing by itself, whereas setMonth() in the next test
    // starts a load.
    QCOMPARE(int(sent.size()), 3);
    QCOMPARE(sent.at(0).path, hsnPath);
    QCOMPARE(sent.at(1).path, hsnPath + "/export.csv");
    QCOMPARE(sent.at(2).path, hsnPath + "/export.xlsx");
    // India is 5:30 ahead of UTC: midnight on 1 January 2026 is 18:30 UTC the day before, and the
    // last millisecond of 31 March is 18:29:59.999 UTC.
    for (const RecordedRequest &request : sent)
        QCOMPARE(request.rawQuery, QByteArray("from=2025-12-31T18:30:00.000Z&to=2026-03-31T18:29:59.999Z"));
}

void ReportControllerTest::onlyTheLatestLoadCounts_data()
{
    QTest::addColumn<bool>("olderAnswersFirst");
    QTest::newRow("older reply arrives last") << false;
    QTest::newRow("older reply arrives first") << true;
}

// A period chosen while another loads: the reply of the earlier period never lands, and the
// controller stays loading until the latest one is in.
void ReportControllerTest::onlyTheLatestLoadCounts()
{
    QFETCH(bool, olderAnswersFirst);
    ReportFixture f;
    // Declared after the fixture and so destroyed before it, while the server still runs; the
    // fixture orders its own gate the same way.
    ServerGate newer;
    f.server.on("GET", hsnPath, [&f, &newer, olderAnswersFirst](const httplib::Request &req, httplib::Response &res) {
        // April is the older load and May the newer. With olderAnswersFirst, April is answered at
        // once and May waits on newer; without it, May is answered at once and April waits on
        // f.gate. The taxable amount, 1 or 2, tells which reply landed.
        const bool april = req.get_param_value("from") == "2025-03-31T18:30:00.000Z";
        if (april != olderAnswersFirst)
            (april ? f.gate : newer).wait();
        ReportFixture::reply(res, 200, ReportFixture::hsnReply("\"8471\"", april ? 1 : 2));
    });
    HsnSacReportController controller(HsnSacReportRepository(f.api), f.auth, f.clock);
    controller.setMonth(QDate(2025, 4, 1));
    controller.setMonth(QDate(2025, 5, 1));
    if (olderAnswersFirst) {
        QTRY_COMPARE(newer.waiting(), 1);
        QTRY_COMPARE(f.server.requestCount(), 2);
        // Both requests are in and May is held, so this pause gives April's reply time to arrive;
        // it must neither end the loading nor set a report.
        QTest::qWait(50);
        QVERIFY(controller.isLoading());
        QVERIFY(!controller.report());
        newer.open();
    } else {
        QTRY_COMPARE(f.gate.waiting(), 1);
        QTRY_VERIFY(controller.report());
        QVERIFY(!controller.isLoading());
        f.gate.open();
        // April's handler has left the gate, but its reply still has to travel; the pause lets it
        // arrive before the final check that May's amount stands.
        QTRY_COMPARE(f.gate.waiting(), 0);
        QTest::qWait(50);
    }
    QTRY_VERIFY(controller.report() && !controller.isLoading());
    QCOMPARE(controller.report()->totalTaxableAmount, 2.0);
}

// A CSV without a charset keeps every byte: "₹" in UTF-8 and a Latin-1 "é" alike.
void ReportControllerTest::csvBytesAreSavedAsReceived()
{
    ReportFixture f;
    // The lone E9 byte is not valid UTF-8, so decoding the body to text and encoding it again
    // would change it. A hex escape runs on while hex digits follow, so the characters after these
    // escapes matter when editing.
    const std::string csv = "Code,\xE2\x82\xB9 Value,Caf\xE9\r\n";
    f.server.on("GET", hsnPath + "/export.csv",
                [&csv](const httplib::Request &, httplib::Response &res) { ReportFixture::reply(res, 200, csv, "text/csv"); });
    HsnSacReportController controller(HsnSacReportRepository(f.api), f.auth, f.clock);
    const auto outcome = runTask(controller.exportCsv());
    // The outer value says the task finished, the inner one holds the file; a failed export still
    // finishes, with the inner one empty.
    QVERIFY(outcome.value && *outcome.value);
    QCOMPARE(**outcome.value, QByteArray::fromStdString(csv));
    QVERIFY(!controller.isExportingCsv());
}

void ReportControllerTest::failedExportText_data()
{
    QTest::addColumn<bool>("csv");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("text");
    const QByteArray json = "application/json";
    const QString webPage = QStringLiteral("The server sent a web page instead of the file. Nothing was saved.");
    QTest::newRow("csv, message") << true << 500 << json << "Export down";
    QTest::newRow("excel, message") << false << 500 << json << "Export down";
    // Status 0 is no HTTP status: it tells the test to register no reply and to sign out instead.
    QTest::newRow("csv, signed out") << true << 0 << json << "Failed to export CSV.";
    QTest::newRow("excel, signed out") << false << 0 << json << "Failed to export Excel.";
    // A proxy's page or any other type with status 200 is not the file.
    QTest::newRow("csv, web page") << true << 200 << QByteArray("text/html; charset=utf-8") << webPage;
    QTest::newRow("excel, web page") << false << 200 << QByteArray("text/html") << webPage;
    QTest::newRow("excel, a CSV") << false << 200 << QByteArray("text/csv")
                                  << "The server sent text/csv instead of the file. Nothing was saved.";
}

void ReportControllerTest::failedExportText()
{
    QFETCH(bool, csv);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    QFETCH(QString, text);
    ReportFixture f;
    const QString path = hsnPath + (csv ? "/export.csv" : "/export.xlsx");
    if (status)
        f.server.on("GET", path, [status, type](const httplib::Request &, httplib::Response &res) {
            // The body is the same JSON in each row, so with status 200 the content type alone
            // makes the export refuse it.
            ReportFixture::reply(res, status, R"({"message":"Export down"})", type.constData());
        });
    HsnSacReportController controller(HsnSacReportRepository(f.api), f.auth, f.clock);
    if (!status)
        runTask(f.auth.logout());
    const auto outcome = runTask(csv ? controller.exportCsv() : controller.exportXlsx());
    QVERIFY(outcome.value && !*outcome.value);
    QCOMPARE(controller.error(), std::optional<QString>(text));
    // The failed export leaves loadError() empty, so it cannot pass for a failed load.
    QVERIFY(!controller.loadError());
    QVERIFY(!controller.isExportingCsv() && !controller.isExportingXlsx());
}

TESSALY_TEST(ReportControllerTest)
