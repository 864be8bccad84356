#include "quotations_list_controller_test.h"

#include "quotations_fixture.h"

#include "support/test_main.h"

#include <httplib.h>

#include <QSignalSpy>

#include <atomic>

void QuotationsListControllerTest::requestsAsSent()
{
    QuotationsFixture f;
    f.server.onJson("GET", "/quotations", 200, quotationPage({"q1"}, 1));
    f.server.setFallback([](const httplib::Request &req, httplib::Response &res) {
        if (req.method == "DELETE")
            res.status = 204;
        else if (req.method == "POST")
            res.set_content(billJson().dump(), "application/json");
    });

    runTask(f.list->load());
    QCOMPARE(f.sent("GET").at(0).target, QByteArray("/quotations"));

    // An id with a slash stays one segment; no payment sends the empty object.
    QVERIFY(runTask(f.list->convert(QStringLiteral("q/1"), ConvertQuotationInput{})).value->has_value());
    ConvertQuotationInput paid;
    paid.payments = QList<PaymentInput>{PaymentInput{QStringLiteral("acc_cash"), 100}};
    runTask(f.list->convert(QStringLiteral("q/1"), paid));
    const auto posts = f.sent("POST");
    QCOMPARE(posts.size(), std::size_t(2));
    QCOMPARE(posts[0].target, QByteArray("/quotations/q%2F1/convert"));
    QCOMPARE(posts[0].body, QByteArray("{}"));
    QCOMPARE(posts[1].body, QByteArray(R"({"payments":[{"accountId":"acc_cash","amount":100.0}]})"));

    QVERIFY(*runTask(f.list->remove(QStringLiteral("q/1"))).value);
    const auto deletes = f.sent("DELETE");
    QCOMPARE(deletes.size(), std::size_t(1));
    QCOMPARE(deletes[0].target, QByteArray("/quotations/q%2F1"));
    QVERIFY(deletes[0].body.isEmpty());
}

void QuotationsListControllerTest::failedLoadKeepsItemsAndTotal()
{
    QuotationsFixture f;
    f.server.onJson("GET", "/quotations", 200, quotationPage({"q1", "q2"}, 55));
    runTask(f.list->load());
    QCOMPARE(f.list->items().size(), 2);
    QCOMPARE(f.list->total(), 55);

    f.server.onJson("GET", "/quotations", 500, R"({"message":"The list is unavailable."})");
    runTask(f.list->load());
    QCOMPARE(f.list->error(), QStringLiteral("The list is unavailable."));
    QCOMPARE(f.list->items().size(), 2);
    QCOMPARE(f.list->total(), 55);
    QVERIFY(!f.list->isLoading());
}

void QuotationsListControllerTest::conversionWhoseReloadFailsReturnsTheBill()
{
    QuotationsFixture f;
    f.server.onJson("POST", "/quotations/q1/convert", 201,
                    QByteArray::fromStdString(billJson("b9", "INV-000099").dump()));
    f.server.onJson("GET", "/quotations", 503, R"({"message":"Try again in a minute."})");
    const auto outcome = runTask(f.list->convert(QStringLiteral("q1"), ConvertQuotationInput{}));
    QVERIFY(!outcome.failed());
    QVERIFY(outcome.value->has_value());
    QCOMPARE((*outcome.value)->invoiceNumber, QStringLiteral("INV-000099"));
    QCOMPARE(f.list->error(), QStringLiteral("Try again in a minute."));
}

void QuotationsListControllerTest::failedConversionAndDeletionNotifyOnceWithoutReload_data()
{
    QTest::addColumn<bool>("conversion");
    QTest::newRow("conversion") << true;
    QTest::newRow("deletion") << false;
}

void QuotationsListControllerTest::failedConversionAndDeletionNotifyOnceWithoutReload()
{
    QFETCH(bool, conversion);
    QuotationsFixture f;
    f.server.onJson("GET", "/quotations", 200, quotationPage({"q1"}, 1));
    runTask(f.list->load());
    f.server.onJson("POST", "/quotations/q1/convert", 409, R"({"message":"This document has already been converted."})");
    f.server.onJson("DELETE", "/quotations/q1", 409, R"({"message":"This document has already been converted."})");
    f.server.clearRequests();

    QSignalSpy changed(f.list.get(), &QuotationsListController::changed);
    if (conversion)
        QVERIFY(!runTask(f.list->convert(QStringLiteral("q1"), ConvertQuotationInput{})).value->has_value());
    else
        QVERIFY(!*runTask(f.list->remove(QStringLiteral("q1"))).value);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.list->error(), QStringLiteral("This document has already been converted."));
    QVERIFY(f.sent("GET").empty());
    QCOMPARE(f.list->items().size(), 1);
}

void QuotationsListControllerTest::loadsAnsweredOutOfOrderEndOnTheLater()
{
    QuotationsFixture f;
    std::atomic<int> calls = 0;
    f.server.on("GET", "/quotations", [&f, &calls](const httplib::Request &, httplib::Response &res) {
        if (calls++ == 0) {
            // The first load is answered last.
            f.gate.wait();
            res.set_content(quotationPage({"old"}, 1).toStdString(), "application/json");
            return;
        }
        res.set_content(quotationPage({"new1", "new2"}, 2).toStdString(), "application/json");
    });
    const auto first = startTask(f.list->load());
    QTRY_COMPARE(f.gate.waiting(), 1);
    runTask(f.list->load());
    QCOMPARE(f.list->items().size(), 2);
    QVERIFY(!f.list->isLoading());
    f.gate.open();
    QTRY_VERIFY(first->finished);
    QCOMPARE(f.list->items().size(), 2);
    QCOMPARE(f.list->items().at(0).id, QStringLiteral("new1"));
    QCOMPARE(f.list->total(), 2);
}

TESSALY_GUILESS_TEST(QuotationsListControllerTest)
