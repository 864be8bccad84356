#include "purchase_models_test.h"

#include "purchase_json.h"

#include "core/api/api_client.h"
#include "core/api/json.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/purchases/purchase_repository.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QTest>

#include <cmath>

namespace {

Json parsed(const QByteArray &text)
{
    return parseJson(text);
}

PurchaseInput samplePurchaseInput()
{
    PurchaseInput input;
    input.supplierName = QStringLiteral("Deccan Wholesale");
    input.purchaseDate = QDate(2024, 5, 10);
    input.items = {{QStringLiteral("prd_1"), QStringLiteral("Atta"), 100, 9, 9, 0, 2}};
    return input;
}

QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (const auto &item : object.items())
        keys << QString::fromStdString(item.key());
    return keys;
}

} // namespace

void PurchaseModelsTest::cleanup()
{
    TestMain::setProcessTimeZone("America/Los_Angeles");
    sharedNetworkAccessManager().clearConnectionCache();
}

void PurchaseModelsTest::repliesFailWholeOnAnyBadKey_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("parses");
    QTest::newRow("purchase") << QByteArray("purchase") << purchaseJson() << true;
    // Read but never shown, and still checked.
    QTest::newRow("payment without paymentDate")
        << QByteArray("purchase")
        << purchaseJson("p1", R"(,"payments":[{"id":"x","accountId":"a","amount":5}])") << false;
    QTest::newRow("payment without id") << QByteArray("purchase")
                                        << purchaseJson("p1", R"(,"payments":[{"accountId":"a","amount":5,)"
                                                              R"("paymentDate":"2024-05-10T04:00:00.000Z"}])")
                                        << false;
    QTest::newRow("type a number") << QByteArray("purchase") << purchaseJson("p1", R"(,"type":3)") << false;
    QTest::newRow("date not ISO") << QByteArray("purchase")
                                  << QByteArray(purchaseJson()).replace("2024-05-09T18:30:00.000Z", "10/5/2024")
                                  << false;
    QTest::newRow("page total 3") << QByteArray("page") << QByteArray(R"({"items":[],"total":3})") << true;
    QTest::newRow("page total 3.0") << QByteArray("page") << QByteArray(R"({"items":[],"total":3.0})") << false;
    QTest::newRow("list row without supplierName")
        << QByteArray("page")
        << QByteArray(R"({"items":[{"id":"p","purchaseDate":"2024-05-09T18:30:00.000Z","subtotal":1,)"
                      R"("grandTotal":1}],"total":1})")
        << false;
    QTest::newRow("preview without igstAmount")
        << QByteArray("preview") << QByteArray(R"({"subtotal":1,"cgstAmount":0,"sgstAmount":0,"grandTotal":1})")
        << false;
}

void PurchaseModelsTest::repliesFailWholeOnAnyBadKey()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, json);
    QFETCH(bool, parses);
    bool ok = true;
    try {
        const Json value = parsed(json);
        if (record == "purchase")
            (void)Purchase::fromJson(value);
        else if (record == "page")
            (void)PurchasePage::fromJson(value);
        else
            (void)PurchasePreview::fromJson(value);
    } catch (const std::exception &) {
        ok = false;
    }
    QCOMPARE(ok, parses);
}

void PurchaseModelsTest::missingPaymentsAndAmountsReadAsEmptyAndZero()
{
    for (const QByteArray &extra : {QByteArray(), QByteArray(R"(,"payments":null,"paidAmount":null)")}) {
        const Purchase purchase = Purchase::fromJson(parsed(purchaseJson("p1", extra)));
        QVERIFY(purchase.payments.isEmpty());
        QCOMPARE(purchase.paidAmount, 0.0);
        QCOMPARE(purchase.dueAmount, 0.0);
    }
    const Purchase paid = Purchase::fromJson(
        parsed(purchaseJson("p1", R"(,"payments":[)" + purchasePaymentJson("acc_cash", "500") + "]")));
    QCOMPARE(paid.payments.size(), 1);
    QCOMPARE(paid.payments.first().accountId, QStringLiteral("acc_cash"));
    QCOMPARE(paid.payments.first().amount, 500.0);
}

void PurchaseModelsTest::cartLineEstimatesEachTaxUnrounded()
{
    const PurchaseCartLine line{QStringLiteral("p"), QStringLiteral("P"), 100, 9, 9, 0, 2};
    QCOMPARE(line.estimatedCgstAmount(), 18.0);
    QCOMPARE(line.estimatedSgstAmount(), 18.0);
    QCOMPARE(line.estimatedIgstAmount(), 0.0);
    QCOMPARE(line.estimatedGstAmount(), 36.0);
    QCOMPARE(line.estimatedTotal(), 236.0);
    // All three heads at once are allowed.
    const PurchaseCartLine all{QStringLiteral("p"), QStringLiteral("P"), 100, 9, 9, 18, 1};
    QCOMPARE(all.estimatedTotal(), 136.0);
    // Not rounded: 3 × 0.335 at 5 %.
    const PurchaseCartLine odd{QStringLiteral("p"), QStringLiteral("P"), 0.335, 5, 0, 0, 3};
    QVERIFY(std::abs(odd.estimatedCgstAmount() - 0.05025) < 1e-12);
    QCOMPARE(QString::fromStdString(line.toJson().dump()),
             QStringLiteral(R"({"productId":"p","quantity":2.0,"purchaseRate":100.0,"cgstPercent":9.0,)"
                            R"("sgstPercent":9.0,"igstPercent":0.0})"));
}

void PurchaseModelsTest::inputLeavesOutEmptyOptionalTexts()
{
    PurchaseInput input = samplePurchaseInput();
    input.supplierPhone = QString();
    input.supplierGstin = QString();
    input.referenceNumber = QString();
    input.notes = QString();
    QCOMPARE(keysOf(input.toJson()), (QStringList{"supplierName", "purchaseDate", "items"}));

    input.supplierId = QStringLiteral("sup_1");
    input.supplierPhone = QStringLiteral("98230");
    input.referenceNumber = QStringLiteral("INV 12/A");
    input.payments = {{QStringLiteral("acc_cash"), 100}};
    input.notes = QStringLiteral("n");
    QCOMPARE(keysOf(input.toJson()), (QStringList{"supplierId", "supplierName", "supplierPhone", "referenceNumber",
                                                  "purchaseDate", "items", "payments", "notes"}));
    QCOMPARE(QString::fromStdString(input.toJson()["payments"].dump()),
             QStringLiteral(R"([{"accountId":"acc_cash","amount":100.0}])"));
}

void PurchaseModelsTest::purchaseDateIsTheStartOfTheIstDay_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("sent");
    for (const QByteArray &zone : {QByteArray("UTC"), QByteArray("America/Los_Angeles")}) {
        QTest::addRow("1 Jan 2025, %s", zone.constData()) << zone << QDate(2025, 1, 1)
                                                          << QStringLiteral("2024-12-31T18:30:00.000Z");
        QTest::addRow("10 May 2024, %s", zone.constData()) << zone << QDate(2024, 5, 10)
                                                           << QStringLiteral("2024-05-09T18:30:00.000Z");
    }
}

void PurchaseModelsTest::purchaseDateIsTheStartOfTheIstDay()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);
    QFETCH(QString, sent);
    TestMain::setProcessTimeZone(zone);
    PurchaseInput input = samplePurchaseInput();
    input.purchaseDate = day;
    QCOMPARE(jsonToString(input.toJson()["purchaseDate"]), sent);
}

void PurchaseModelsTest::updateEndsWithTheReasonAndChoosesItsPayments_data()
{
    QTest::addColumn<bool>("removes");
    QTest::addColumn<QString>("inputPays"); // "", "new" or "kept"
    QTest::addColumn<QString>("payments"); // the "payments" member as sent; empty when left out
    QTest::newRow("a new payment") << false << "new" << QStringLiteral(R"([{"accountId":"acc_cash","amount":100.0}])");
    // A payment kept through the edit goes back with what it was read with, in the record's order.
    QTest::newRow("a kept payment") << false << "kept"
                                    << QStringLiteral(R"([{"id":"pp_1","accountId":"acc_cash","amount":100.0,)"
                                                      R"("paymentDate":"2024-05-10T04:00:00.000Z"}])");
    QTest::newRow("none") << false << "" << QString();
    QTest::newRow("the recorded one removed") << true << "" << QStringLiteral("[]");
    QTest::newRow("removal beside a payment sends the payment") << true << "new"
                                                                 << QStringLiteral(R"([{"accountId":"acc_cash","amount":100.0}])");
}

void PurchaseModelsTest::updateEndsWithTheReasonAndChoosesItsPayments()
{
    QFETCH(bool, removes);
    QFETCH(QString, inputPays);
    QFETCH(QString, payments);
    PurchaseInput input = samplePurchaseInput();
    if (inputPays == QLatin1String("new"))
        input.payments = {{QStringLiteral("acc_cash"), 100}};
    if (inputPays == QLatin1String("kept"))
        input.payments = {PaymentInput::keeping({QStringLiteral("pp_1"), QStringLiteral("acc_cash"), 100,
                                                 QDateTime(QDate(2024, 5, 10), QTime(4, 0), Qt::UTC)})};
    const UpdatePurchaseInput update{input, QStringLiteral("wrong supplier"), removes};
    const Json body = update.toJson();
    QCOMPARE(keysOf(body).constLast(), QStringLiteral("reason"));
    QCOMPARE(jsonToString(body["reason"]), QStringLiteral("wrong supplier"));
    QCOMPARE(body.contains("payments") ? QString::fromStdString(body["payments"].dump()) : QString(), payments);
}

void PurchaseModelsTest::orderBodyHasNoDateReferenceOrPayments()
{
    PurchaseOrderInput order;
    order.supplierName = QStringLiteral("Deccan Wholesale");
    order.supplierGstin = QString();
    order.items = samplePurchaseInput().items;
    QCOMPARE(keysOf(order.toJson()), (QStringList{"supplierName", "items"}));
}

void PurchaseModelsTest::requestsEncodeIdsAndQueries_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("list, no search") << "list" << QString() << QByteArray("/purchases");
    QTest::newRow("list, empty search") << "list" << "" << QByteArray("/purchases");
    QTest::newRow("list, INV 12/A") << "list" << "INV 12/A" << QByteArray("/purchases?search=INV+12%2FA");
    QTest::newRow("one, p/1") << "getOne" << "p/1" << QByteArray("/purchases/p%2F1");
    QTest::newRow("delete, wrong supplier") << "remove" << "wrong supplier"
                                            << QByteArray("/purchases/p1?reason=wrong+supplier");
    QTest::newRow("preview") << "preview" << QString() << QByteArray("/purchases/preview");
}

void PurchaseModelsTest::requestsEncodeIdsAndQueries()
{
    QFETCH(QString, call);
    QFETCH(QString, argument);
    QFETCH(QByteArray, target);
    TestServer server;
    server.setFallback([](const httplib::Request &req, httplib::Response &res) {
        if (req.method == "DELETE")
            res.status = 204;
        else if (req.path == "/purchases/preview")
            res.set_content(R"({"subtotal":0,"cgstAmount":0,"sgstAmount":0,"igstAmount":0,"grandTotal":0})",
                            "application/json");
        else if (req.path == "/purchases")
            res.set_content(R"({"items":[],"total":0})", "application/json");
        else
            res.set_content(purchaseJson().toStdString(), "application/json");
    });
    const PurchaseRepository repository(ApiClient(createResilientClient(), server.baseUrl()));
    const QString token = QStringLiteral("tok");
    bool ok = false;
    if (call == QLatin1String("list"))
        ok = !runTask(repository.list(token, argument.isNull() ? std::nullopt : std::optional(argument))).failed();
    else if (call == QLatin1String("getOne"))
        ok = !runTask(repository.getOne(token, argument)).failed();
    else if (call == QLatin1String("remove"))
        ok = !runTask(repository.remove(token, QStringLiteral("p1"), argument)).failed();
    else
        ok = !runTask(repository.preview(token, {})).failed();
    QVERIFY(ok);
    QCOMPARE(server.lastRequest().target, target);
    if (call == QLatin1String("preview"))
        QCOMPARE(server.lastRequest().body, QByteArray(R"({"items":[]})"));
}

void PurchaseModelsTest::aCartThatIsNotFiniteSendsNothing()
{
    TestServer server;
    const PurchaseRepository repository(ApiClient(createResilientClient(), server.baseUrl()));
    PurchaseInput input = samplePurchaseInput();
    input.items.first().purchaseRate = std::nan("");
    QVERIFY(runTask(repository.create(QStringLiteral("tok"), input, QStringLiteral("key-1"))).failed());
    QVERIFY(runTask(repository.preview(QStringLiteral("tok"), input.items)).failed());
    QCOMPARE(server.requestCount(), 0);
}

TESSALY_TEST(PurchaseModelsTest)
