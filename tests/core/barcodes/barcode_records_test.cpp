#include "barcode_records_test.h"

#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/api/type_error.h"
#include "core/auth/auth_controller.h"
#include "core/barcodes/barcode_controller.h"

#include "support/in_memory_secure_store.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QTest>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using BarcodeCall = std::function<QCoro::Task<>(const BarcodeRepository &)>;

const QByteArray freeJson = R"({"id":"b1","value":"8901","productId":null,"productName":null,"createdAt":"x"})";
const QByteArray linkedJson = R"({"id":"b1","value":"8901","productId":"p1","productName":"Tea","createdAt":"x"})";

// A signed-in controller on the test server, whose list holds one free barcode until told otherwise.
struct BarcodeRecordsFixture {
    TestServer server;
    InMemorySecureStore store;
    ApiClient api{createResilientClient(), server.baseUrl()};
    AuthController auth{AuthRepository(api), store};
    std::unique_ptr<BarcodeController> controller;
    std::shared_ptr<std::atomic<bool>> linked = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> listFails = std::make_shared<std::atomic<bool>>(false);

    BarcodeRecordsFixture()
    {
        store.values[AuthController::accessTokenKey] = QStringLiteral("a1");
        store.values[AuthController::refreshTokenKey] = QStringLiteral("r1");
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in","name":null})");
        runTask(auth.bootstrap());
        server.on("GET", "/barcodes", [linked = linked, listFails = listFails](const httplib::Request &, httplib::Response &res) {
            if (*listFails) {
                res.status = 500;
                res.set_content(R"({"message":"List is down"})", "application/json");
                return;
            }
            res.set_content(std::string("[") + (*linked ? linkedJson : freeJson).toStdString() + "]", "application/json");
        });
        controller = std::make_unique<BarcodeController>(BarcodeRepository(api), auth);
        runTask(controller->load());
        server.clearRequests();
    }
};

} // namespace

Q_DECLARE_METATYPE(BarcodeCall)

void BarcodeRecordsTest::parsing_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("linked");
    QTest::newRow("free: null product members") << freeJson << true << false;
    QTest::newRow("free: product members left out") << QByteArray(R"({"id":"b1","value":"8901"})") << true << false;
    QTest::newRow("linked") << linkedJson << true << true;
    QTest::newRow("numeric id") << QByteArray(R"({"id":1,"value":"8901"})") << false << false;
    QTest::newRow("no value") << QByteArray(R"({"id":"b1"})") << false << false;
    QTest::newRow("numeric product id") << QByteArray(R"({"id":"b1","value":"8901","productId":7})") << false << false;
}

void BarcodeRecordsTest::parsing()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, accepted);
    QFETCH(bool, linked);
    try {
        const BarcodeEntry entry = BarcodeEntry::fromJson(Json::parse(json.toStdString()));
        QVERIFY2(accepted, "parsed");
        QCOMPARE(entry.isLinked(), linked);
        QCOMPARE(entry.productName.has_value(), linked);
    } catch (const TypeError &) {
        QVERIFY2(!accepted, "refused");
    }
}

void BarcodeRecordsTest::requests_data()
{
    QTest::addColumn<BarcodeCall>("call");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("all") << BarcodeCall([](const BarcodeRepository &r) { return ignoring(r.list("t", false)); })
                         << "GET /barcodes" << QByteArray();
    QTest::newRow("free only") << BarcodeCall([](const BarcodeRepository &r) { return ignoring(r.list("t", true)); })
                               << "GET /barcodes?unlinked=true" << QByteArray();
    QTest::newRow("create: empty text sends no value")
        << BarcodeCall([](const BarcodeRepository &r) { return ignoring(r.create("t", QString(), "k1")); }) << "POST /barcodes"
        << QByteArray("{}");
    QTest::newRow("create: none") << BarcodeCall([](const BarcodeRepository &r) { return ignoring(r.create("t", std::nullopt, "k1")); })
                                  << "POST /barcodes" << QByteArray("{}");
    QTest::newRow("create: a value")
        << BarcodeCall([](const BarcodeRepository &r) { return ignoring(r.create("t", QStringLiteral("AB 12"), "k1")); })
        << "POST /barcodes" << QByteArray(R"({"value":"AB 12"})");
    QTest::newRow("update: id encoded as a segment")
        << BarcodeCall([](const BarcodeRepository &r) { return ignoring(r.update("t", "b/1", "99")); })
        << "PATCH /barcodes/b%2F1" << QByteArray(R"({"value":"99"})");
    QTest::newRow("delete") << BarcodeCall([](const BarcodeRepository &r) { return r.remove("t", "b 1"); })
                            << "DELETE /barcodes/b%201" << QByteArray();
    QTest::newRow("connect") << BarcodeCall([](const BarcodeRepository &r) { return ignoring(r.connect("t", "b1", "p1", "k1")); })
                             << "POST /barcodes/b1/connect" << QByteArray(R"({"productId":"p1"})");
    QTest::newRow("disconnect") << BarcodeCall([](const BarcodeRepository &r) { return ignoring(r.disconnect("t", "b1", "k1")); })
                                << "POST /barcodes/b1/disconnect" << QByteArray("{}");
}

void BarcodeRecordsTest::requests()
{
    QFETCH(BarcodeCall, call);
    QFETCH(QString, request);
    QFETCH(QByteArray, body);
    TestServer server;
    server.setFallback([](const httplib::Request &req, httplib::Response &res) {
        res.set_content(req.method == "GET" ? "[]" : freeJson.toStdString(), "application/json");
    });
    const BarcodeRepository repository(ApiClient(createResilientClient(), server.baseUrl()));
    const auto outcome = runTask(call(repository));
    QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
    const RecordedRequest sent = server.lastRequest();
    QCOMPARE(sent.method + QLatin1Char(' ') + QString::fromUtf8(sent.target), request);
    QCOMPARE(sent.body, body);
    QCOMPARE(sent.header("Authorization"), QByteArray("Bearer t"));
}

void BarcodeRecordsTest::changeReloadsBeforeReportingSuccess()
{
    BarcodeRecordsFixture f;
    const std::shared_ptr<std::atomic<bool>> linked = f.linked;
    f.server.on("POST", "/barcodes/b1/connect", [linked](const httplib::Request &, httplib::Response &res) {
        *linked = true;
        res.set_content(linkedJson.toStdString(), "application/json");
    });
    const auto outcome = runTask(f.controller->connectBarcode("b1", "p1", "k1"));
    QCOMPARE(outcome.value, std::optional<bool>(true));
    // Reloaded before the answer: the entry already names its product.
    QCOMPARE(f.controller->barcodes().front().productName, std::optional<QString>(QStringLiteral("Tea")));
    QCOMPARE(f.server.requestCount(), 2);
}

void BarcodeRecordsTest::failedChangeLeavesTheList()
{
    BarcodeRecordsFixture f;
    f.server.onJson("POST", "/barcodes/b1/connect", 422, R"({"message":"Tea already has a barcode"})");
    const QList<BarcodeEntry> before = f.controller->barcodes();
    const auto outcome = runTask(f.controller->connectBarcode("b1", "p1", "k1"));
    QCOMPARE(outcome.value, std::optional<bool>(false));
    QCOMPARE(f.controller->error(), std::optional<QString>(QStringLiteral("Tea already has a barcode")));
    QCOMPARE(f.controller->barcodes(), before);
    QCOMPARE(f.server.requestCount(), 1); // no reload
}

void BarcodeRecordsTest::failedReloadAfterChangeStillReportsSuccess()
{
    BarcodeRecordsFixture f;
    const std::shared_ptr<std::atomic<bool>> listFails = f.listFails;
    f.server.on("PATCH", "/barcodes/b1", [listFails](const httplib::Request &, httplib::Response &res) {
        *listFails = true;
        res.set_content(freeJson.toStdString(), "application/json");
    });
    const auto outcome = runTask(f.controller->updateBarcode("b1", "77"));
    QCOMPARE(outcome.value, std::optional<bool>(true));
    QCOMPARE(f.controller->error(), std::optional<QString>(QStringLiteral("List is down")));
    QCOMPARE(f.controller->barcodes().size(), 1);
    QVERIFY(!f.controller->isLoading());
}

TESSALY_TEST(BarcodeRecordsTest)
