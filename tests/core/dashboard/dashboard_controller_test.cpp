#include "dashboard_controller_test.h"

#include "core/dashboard/dashboard_controller.h"
#include "features/reports/report_fixture.h"
#include "support/dashboard_summary_json.h"
#include "support/test_main.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString dashboardSummaryPath = QStringLiteral("/dashboard/summary");

QByteArray dashboardReply(int todayCount)
{
    Json json = dashboardSummaryJson();
    json["todaySales"]["count"] = todayCount;
    return QByteArray::fromStdString(json.dump());
}

} // namespace

void DashboardControllerTest::failedLoadText_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("signedOut");
    QTest::addColumn<QString>("text");
    const QString fixed = QStringLiteral("Failed to load the dashboard.");
    QTest::newRow("500 with a message") << 500 << QByteArray(R"({"message":"Ledger offline"})") << false
                                        << "Ledger offline";
    QTest::newRow("403 with a message") << 403 << QByteArray(R"({"message":"No access"})") << false << "No access";
    QTest::newRow("reply that is not JSON") << 502 << QByteArray("<html>") << false
                                            << "Something went wrong. Please try again.";
    QTest::newRow("2xx of the wrong shape") << 200 << QByteArray(R"({"todaySales":{}})") << false << fixed;
    QTest::newRow("2xx that is not JSON") << 200 << QByteArray("figures") << false << fixed;
    QTest::newRow("signed out") << 200 << dashboardReply(1) << true << fixed;
}

void DashboardControllerTest::failedLoadText()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, signedOut);
    QFETCH(QString, text);
    ReportFixture f;
    f.server.onJson("GET", dashboardSummaryPath, status, body);
    if (signedOut)
        runTask(f.auth.logout());
    DashboardController controller(DashboardRepository(f.api), f.auth);
    runTask(controller.load());
    QCOMPARE(controller.error(), std::optional<QString>(text));
    QVERIFY(!controller.isLoading());
    QVERIFY(!controller.summary());
}

void DashboardControllerTest::failedReloadKeepsTheFigures()
{
    ReportFixture f;
    f.server.onJson("GET", dashboardSummaryPath, 200, dashboardReply(7));
    DashboardController controller(DashboardRepository(f.api), f.auth);
    QSignalSpy changed(&controller, &DashboardController::changed);
    runTask(controller.load());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(controller.summary()->todaySales.count, qint64(7));
    const RecordedRequest sent = f.server.requests().back();
    QCOMPARE(sent.target, QByteArray("/dashboard/summary"));
    QCOMPARE(sent.header("Authorization"), QByteArray("Bearer a1"));

    f.server.onJson("GET", dashboardSummaryPath, 503, R"({"message":"Busy"})");
    runTask(controller.load());
    QCOMPARE(controller.error(), std::optional<QString>(QStringLiteral("Busy")));
    QCOMPARE(controller.summary()->todaySales.count, qint64(7));

    // The next load clears the error as it starts.
    f.server.onJson("GET", dashboardSummaryPath, 200, dashboardReply(8));
    auto outcome = startTask(controller.load());
    QVERIFY(controller.isLoading() && !controller.error());
    QTRY_VERIFY(outcome->finished);
    QCOMPARE(controller.summary()->todaySales.count, qint64(8));
}

void DashboardControllerTest::laterLoadWinsWhateverTheReplyOrder_data()
{
    QTest::addColumn<bool>("olderAnswersFirst");
    QTest::newRow("older reply arrives last") << false;
    QTest::newRow("older reply arrives first") << true;
}

// Two loads in flight: the first request is answered with 1 bill today, the second with 2;
// whichever reply lands last, the controller ends on the second and is loading until it is in.
void DashboardControllerTest::laterLoadWinsWhateverTheReplyOrder()
{
    QFETCH(bool, olderAnswersFirst);
    std::atomic<int> served{0};
    ReportFixture f;
    ServerGate second; // after the server, so it opens before the server stops
    f.server.on("GET", dashboardSummaryPath,
                [&f, &second, &served, olderAnswersFirst](const httplib::Request &, httplib::Response &res) {
                    const int order = ++served;
                    // The older is always held until the later is in flight too.
                    if (order == 1)
                        f.gate.wait();
                    else if (olderAnswersFirst)
                        second.wait();
                    ReportFixture::reply(res, 200, dashboardReply(order).toStdString());
                });
    DashboardController controller(DashboardRepository(f.api), f.auth);
    auto first = startTask(controller.load());
    QTRY_COMPARE(f.gate.waiting(), 1);
    auto later = startTask(controller.load());
    if (olderAnswersFirst) {
        QTRY_COMPARE(second.waiting(), 1);
        f.gate.open();
        QTRY_VERIFY(first->finished);
        QVERIFY(controller.isLoading());
        QVERIFY(!controller.summary());
        second.open();
    } else {
        QTRY_VERIFY(later->finished);
        QVERIFY(!controller.isLoading());
        QCOMPARE(controller.summary()->todaySales.count, qint64(2));
        f.gate.open();
        QTRY_VERIFY(first->finished);
    }
    QTRY_VERIFY(later->finished && first->finished);
    QVERIFY(!controller.isLoading());
    QCOMPARE(controller.summary()->todaySales.count, qint64(2));
}

TESSALY_GUILESS_TEST(DashboardControllerTest)
