/*
 * Checks how the purchase list controller loads its rows from a test server: the wait after
 * typing, disposal, failed loads and overlapping loads. Typing waits on the hand-moved clock while
 * a direct load() goes out at once, and the recorded request targets show what was asked.
 */
#include "purchase_list_controller_test.h"

#include "purchase_controller_fixture.h"

#include "core/purchases/purchase_list_controller.h"
#include "support/test_main.h"

#include <memory>

namespace {

// The total of 7 differs from the single row on purpose, so a total counted from the rows would be
// noticed.
QByteArray pageOf(const QByteArray &id)
{
    return R"({"items":[{"id":")" + id + R"(","supplierName":"Deccan","purchaseDate":"2024-05-09T18:30:00.000Z",)"
           R"("subtotal":200,"grandTotal":236}],"total":7})";
}

struct PurchaseListControllerFixture : PurchaseServer {
    std::unique_ptr<PurchaseListController> controller;

    // Building the controller loads nothing, so a test starts with no list request recorded.
    PurchaseListControllerFixture()
    {
        server.onJson("GET", "/purchases", 200, pageOf("p1"));
        controller = std::make_unique<PurchaseListController>(PurchaseRepository(api()), auth, clock);
    }

    ~PurchaseListControllerFixture() { controller.reset(); }

    // Matches on the path, which has no query, but returns the full target, so the search text can
    // be compared.
    QList<QByteArray> listTargets() const
    {
        QList<QByteArray> out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.path == QLatin1String("/purchases"))
                out << r.target;
        }
        return out;
    }
};

} // namespace

void PurchaseListControllerTest::typingLoadsOnceWithTheTrimmedText_data()
{
    // Blank text trims to nothing and still loads once, without a search parameter.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("three keys") << QStringList{"I", "IN", "INV "} << QByteArray("/purchases?search=INV");
    QTest::newRow("spaces") << QStringList{" ", "  "} << QByteArray("/purchases");
}

void PurchaseListControllerTest::typingLoadsOnceWithTheTrimmedText()
{
    QFETCH(QStringList, keys);
    QFETCH(QByteArray, target);
    PurchaseListControllerFixture f;
    for (const QString &text : keys) {
        f.controller->setSearch(text);
        f.clock.advance(150);
    }
    f.clock.advance(PurchaseListController::searchDelayMs);
    QTRY_VERIFY(!f.listTargets().isEmpty() && !f.controller->isLoading());
    QCOMPARE(f.listTargets(), QList<QByteArray>{target});
    QCOMPARE(f.controller->total(), 7);
}

// dispose() has to cancel the waiting search, so moving the clock on afterwards sends nothing.
void PurchaseListControllerTest::disposingDropsThePendingSearch()
{
    PurchaseListControllerFixture f;
    f.controller->setSearch(QStringLiteral("INV"));
    f.controller->dispose();
    f.clock.advance(1000);
    QTest::qWait(50);
    QVERIFY(f.listTargets().isEmpty());
}

// A failed load sets the error but leaves the rows and total of the last good one in place.
void PurchaseListControllerTest::aFailedLoadKeepsTheRowsAndSaysSo()
{
    PurchaseListControllerFixture f;
    runTask(f.controller->load());
    QCOMPARE(f.controller->items().size(), 1);
    f.server.onJson("GET", "/purchases", 503, R"({"message":"Try later."})");
    runTask(f.controller->load());
    QCOMPARE(f.controller->error(), std::optional(QStringLiteral("Try later.")));
    QCOMPARE(f.controller->items().size(), 1);
    QCOMPARE(f.controller->total(), 7);
    QVERIFY(!f.controller->isLoading());
}

// The first load is held at the gate until the second has finished; its late reply, "old", must
// then leave "new" in place.
void PurchaseListControllerTest::onlyTheLatestLoadCounts()
{
    PurchaseListControllerFixture f;
    std::atomic<int> calls = 0;
    f.server.on("GET", "/purchases", [&](const httplib::Request &, httplib::Response &res) {
        if (calls++ == 0) {
            f.gate.wait();
            res.set_content(pageOf("old").toStdString(), "application/json");
        } else {
            res.set_content(pageOf("new").toStdString(), "application/json");
        }
    });
    const auto first = startTask(f.controller->load());
    QTRY_COMPARE(f.gate.waiting(), 1);
    runTask(f.controller->load());
    QCOMPARE(f.controller->items().first().id, QStringLiteral("new"));
    QVERIFY(!f.controller->isLoading());
    f.gate.open();
    // Waits for the overtaken load itself to end, so the check below needs no fixed delay.
    QTRY_VERIFY(first->finished);
    QCOMPARE(f.controller->items().first().id, QStringLiteral("new"));
}

TESSALY_TEST(PurchaseListControllerTest)
