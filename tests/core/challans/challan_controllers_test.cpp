#include "challan_controllers_test.h"

#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "core/challans/delivery_challan_entry_controller.h"
#include "core/challans/delivery_challan_list_controller.h"
#include "core/returns/return_list_controller.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

namespace {

std::string listJson(const std::string &number)
{
    return R"({"items":[{"id":")" + number + R"(","challanNumber":")" + number +
           R"(","customerName":null,"challanDate":"2025-03-04T20:00:00.000Z","status":"OPEN","itemCount":1}],"total":1})";
}

// A signed-in member and the controllers on a test server, the clock fixed.
struct ChallanControllersFixture {
    TestServer server;
    ServerGate gate;
    InMemorySecureStore secrets;
    ManualClock clock{QDateTime(QDate(2025, 3, 4), QTime(18, 40), Qt::UTC)};
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secrets};
    DeliveryChallanListController list{DeliveryChallanRepository(ApiClient(createResilientClient(), server.baseUrl())),
                                       auth, clock};
    DeliveryChallanEntryController entry{DeliveryChallanRepository(ApiClient(createResilientClient(), server.baseUrl())),
                                         ProductRepository(ApiClient(createResilientClient(), server.baseUrl())), auth};

    ChallanControllersFixture()
    {
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        secrets.values[AuthController::accessTokenKey] = QStringLiteral("tok");
        secrets.values[AuthController::refreshTokenKey] = QStringLiteral("refresh");
        runTask(auth.bootstrap());
        server.clearRequests();
    }

    QList<QByteArray> listTargets() const
    {
        QList<QByteArray> out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.path == QLatin1String("/delivery-challans"))
                out << r.target;
        }
        return out;
    }

    static Product product(const QString &id, const QString &name)
    {
        Product p;
        p.id = id;
        p.name = name;
        return p;
    }
};

} // namespace

void ChallanControllersTest::typingLoadsOnceWithTheLastTextTrimmed()
{
    ChallanControllersFixture f;
    f.server.onJson("GET", "/delivery-challans", 200, QByteArray::fromStdString(listJson("DC-1")));
    f.list.setSearch(QStringLiteral("a"));
    f.clock.advance(150);
    f.list.setSearch(QStringLiteral("ab"));
    f.clock.advance(150);
    f.list.setSearch(QStringLiteral(" ab 1 "));
    f.clock.advance(399);
    QCOMPARE(f.listTargets().size(), 0);
    f.clock.advance(1);
    QTRY_VERIFY(!f.list.items().isEmpty());
    QCOMPARE(f.listTargets(), QList<QByteArray>{"/delivery-challans?search=ab+1"});

    // Spaces alone load the whole list.
    f.list.setSearch(QStringLiteral("   "));
    f.clock.advance(400);
    QTRY_COMPARE(f.listTargets().size(), 2);
    QCOMPARE(f.listTargets().constLast(), QByteArray("/delivery-challans"));
}

void ChallanControllersTest::disposeDropsThePendingLoad()
{
    ChallanControllersFixture f;
    f.list.setSearch(QStringLiteral("ab"));
    f.list.dispose();
    f.clock.advance(1000);
    // A load would have started at once.
    QVERIFY(!f.list.isLoading());
    QCOMPARE(f.server.requestCount(), 0);
}

void ChallanControllersTest::onlyTheLatestOfOverlappingLoadsCounts()
{
    ChallanControllersFixture f;
    f.server.on("GET", "/delivery-challans", [&f](const httplib::Request &req, httplib::Response &res) {
        if (req.get_param_value("search") == "slow") {
            f.gate.wait();
            res.set_content(listJson("SLOW"), "application/json");
            return;
        }
        res.set_content(listJson("FAST"), "application/json");
    });
    QSignalSpy replies(&sharedNetworkAccessManager(), &QNetworkAccessManager::finished);
    f.list.setSearch(QStringLiteral("slow"));
    f.clock.advance(400);
    QTRY_COMPARE(f.gate.waiting(), 1);
    f.list.setSearch(QStringLiteral("fast"));
    f.clock.advance(400);
    QTRY_VERIFY(!f.list.items().isEmpty());
    QVERIFY(!f.list.isLoading());

    // The earlier request answers last and is dropped.
    f.gate.open();
    QTRY_COMPARE(replies.count(), 2);
    QCoreApplication::processEvents();
    QCOMPARE(f.list.items().at(0).challanNumber, QStringLiteral("FAST"));
}

void ChallanControllersTest::entryChecksNameTheFirstBadLine_data()
{
    QTest::addColumn<QList<double>>("quantities");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty cart") << QList<double>{} << QStringLiteral("Add at least one product before saving.");
    QTest::newRow("negative kept as zero") << QList<double>{2, -3}
                                           << QStringLiteral("Enter a quantity for \"Sugar\", or remove it from the cart.");
    QTest::newRow("first of two zeros") << QList<double>{0, 0}
                                        << QStringLiteral("Enter a quantity for \"Rice\", or remove it from the cart.");
}

void ChallanControllersTest::entryChecksNameTheFirstBadLine()
{
    QFETCH(QList<double>, quantities);
    QFETCH(QString, message);
    ChallanControllersFixture f;
    const QStringList names{QStringLiteral("Rice"), QStringLiteral("Sugar")};
    for (int i = 0; i < quantities.size(); ++i) {
        f.entry.addToCart(ChallanControllersFixture::product(QStringLiteral("p%1").arg(i), names.at(i)));
        f.entry.updateQuantity(i, quantities.at(i));
    }
    const auto outcome = runTask(f.entry.submit());
    QVERIFY(!outcome.value->has_value());
    QCOMPARE(f.entry.errorMessage(), std::optional<QString>(message));
    QCOMPARE(f.server.requestCount(), 0);
}

void ChallanControllersTest::failedSaveKeepsEverythingAndSuccessClearsIt()
{
    ChallanControllersFixture f;
    f.server.onJson("POST", "/delivery-challans", 422, R"({"message":"Product not found."})");
    f.entry.addToCart(ChallanControllersFixture::product(QStringLiteral("p1"), QStringLiteral("Rice")));
    f.entry.addToCart(ChallanControllersFixture::product(QStringLiteral("p1"), QStringLiteral("Rice")));
    f.entry.setCustomer(QStringLiteral("c1"));
    f.entry.setNotes(QStringLiteral("Van 2"));
    QCOMPARE(f.entry.cart().size(), 1);
    QCOMPARE(f.entry.cart().at(0).quantity, 2.0);

    auto outcome = runTask(f.entry.submit());
    QVERIFY(!outcome.value->has_value());
    QCOMPARE(f.entry.errorMessage(), std::optional<QString>(QStringLiteral("Product not found.")));
    QCOMPARE(f.entry.cart().size(), 1);
    QCOMPARE(f.entry.customerId(), std::optional<QString>(QStringLiteral("c1")));
    QVERIFY(!f.entry.isSaving());

    f.server.onJson("POST", "/delivery-challans", 201,
                    R"({"id":"d9","challanNumber":"DC-9","challanDate":"2025-03-04T20:00:00.000Z","status":"OPEN",)"
                    R"("items":[]})");
    outcome = runTask(f.entry.submit());
    QCOMPARE((*outcome.value)->challanNumber, QStringLiteral("DC-9"));
    QVERIFY(f.entry.cart().isEmpty() && !f.entry.customerId() && !f.entry.notes() && !f.entry.errorMessage());
}

void ChallanControllersTest::failedReturnsReloadKeepsTheRows()
{
    ChallanControllersFixture f;
    ReturnListController controller(ReturnRepository(ApiClient(createResilientClient(), f.server.baseUrl())), f.auth);
    f.server.onJson("GET", "/returns", 200,
                    R"([{"id":"r1","billId":"b1","invoiceNumber":"INV-1","reason":"Torn","refundMethod":"ACCOUNT",)"
                    R"("accountId":"acc_1","totalRefundAmount":250,"createdAt":"2025-03-05T08:35:00.000Z","items":[]}])");
    runTask(controller.load());
    QCOMPARE(controller.items().size(), 1);
    f.server.onJson("GET", "/returns", 200, R"([{"id":"r1"}])");
    runTask(controller.load());
    QCOMPARE(controller.items().size(), 1);
    QCOMPARE(controller.error(), std::optional<QString>(QStringLiteral("Failed to load sale returns.")));
    QVERIFY(!controller.isLoading());
}

TESSALY_GUILESS_TEST(ChallanControllersTest)
