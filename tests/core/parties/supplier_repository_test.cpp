#include "supplier_repository_test.h"

#include "core/api/api_exception.h"
#include "core/api/resilient_client_io.h"
#include "core/api/type_error.h"
#include "core/suppliers/supplier_repository.h"

#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QTest>

#include <functional>

namespace {

using SupplierCall = std::function<QCoro::Task<>(const SupplierRepository &)>;

const char *const supplierJson = R"({"id":"s/1","name":"Deccan Wholesale","phone":"98230"})";

// Answers every request by its path: lists, a ledger or one supplier.
struct SupplierRepositoryFixture {
    TestServer server;
    SupplierRepository repository{ApiClient(createResilientClient(), server.baseUrl())};

    SupplierRepositoryFixture()
    {
        server.setFallback([](const httplib::Request &req, httplib::Response &res) {
            std::string body = supplierJson;
            if (req.path == "/suppliers" && req.method == "GET")
                body = std::string(R"({"items":[)") + supplierJson + R"(],"total":1})";
            else if (req.path.ends_with("/ledger"))
                body = std::string(R"({"supplier":)") + supplierJson +
                       R"(,"totalPurchased":0,"totalPaid":0,"totalDue":0,"entries":[]})";
            else if (req.method == "DELETE")
                body.clear();
            res.status = req.method == "DELETE" ? 204 : 200;
            res.set_content(body, "application/json");
        });
    }
};

// What the edit dialog sends after the phone was emptied: the trimmed empty text.
SupplierInput editedInput()
{
    return SupplierInput{QStringLiteral("Deccan"), QString(), std::nullopt, QStringLiteral("27AADCD4521K1ZP"),
                         QStringLiteral("Pune")};
}

} // namespace

Q_DECLARE_METATYPE(SupplierCall)

void SupplierRepositoryTest::requestsGoWhereTheyShould_data()
{
    QTest::addColumn<SupplierCall>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("list without text") << SupplierCall([](const SupplierRepository &r) { return ignoring(r.list("t")); })
                                       << "GET" << QByteArray("/suppliers") << QByteArray();
    QTest::newRow("list with empty text")
        << SupplierCall([](const SupplierRepository &r) { return ignoring(r.list("t", QString())); }) << "GET"
        << QByteArray("/suppliers") << QByteArray();
    QTest::newRow("list form-encodes")
        << SupplierCall([](const SupplierRepository &r) { return ignoring(r.list("t", QStringLiteral("a b&c"))); }) << "GET"
        << QByteArray("/suppliers?search=a+b%26c") << QByteArray();
    QTest::newRow("list does not trim")
        << SupplierCall([](const SupplierRepository &r) { return ignoring(r.list("t", QStringLiteral("  "))); }) << "GET"
        << QByteArray("/suppliers?search=++") << QByteArray();
    QTest::newRow("create") << SupplierCall([](const SupplierRepository &r) { return ignoring(r.create("t", editedInput(), "k1")); })
                            << "POST" << QByteArray("/suppliers")
                            << QByteArray(R"({"name":"Deccan","gstin":"27AADCD4521K1ZP","address":"Pune"})");
    QTest::newRow("update leaves an emptied phone out")
        << SupplierCall([](const SupplierRepository &r) { return ignoring(r.update("t", QStringLiteral("s 1"), editedInput(), 2)); })
        << "PATCH" << QByteArray("/suppliers/s%201")
        << QByteArray(R"({"name":"Deccan","gstin":"27AADCD4521K1ZP","address":"Pune"})");
    QTest::newRow("delete, id encoded")
        << SupplierCall([](const SupplierRepository &r) { return r.remove("t", QStringLiteral("s/1")); }) << "DELETE"
        << QByteArray("/suppliers/s%2F1") << QByteArray();
    QTest::newRow("ledger")
        << SupplierCall([](const SupplierRepository &r) { return ignoring(r.getLedger("t", QStringLiteral("s?1"))); })
        << "GET" << QByteArray("/suppliers/s%3F1/ledger") << QByteArray();
}

void SupplierRepositoryTest::requestsGoWhereTheyShould()
{
    QFETCH(SupplierCall, call);
    QFETCH(QString, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    SupplierRepositoryFixture f;
    const TaskOutcome<void> outcome = runTask(call(f.repository));
    QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
    QCOMPARE(f.server.requestCount(), 1);
    const RecordedRequest request = f.server.lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.target, target);
    QCOMPARE(request.body, body);
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer t"));
}

void SupplierRepositoryTest::ledgerEntriesNeedNoPurchase()
{
    SupplierRepositoryFixture f;
    f.server.onJson("GET", "/suppliers/s1/ledger", 200,
                    R"({"supplier":{"id":"s1","name":"Deccan Wholesale"},"totalPurchased":1500.5,"totalPaid":1500.5,
                        "totalDue":0,"entries":[
                        {"date":"2026-11-01T06:30:00Z","type":"PURCHASE","description":"PUR-0001","debit":1500.5,
                         "credit":0,"balance":1500.5,"purchaseId":"p1"},
                        {"date":"2026-11-02T06:30:00Z","type":"PAYMENT_OUT","description":"Paid","debit":0,
                         "credit":1000,"balance":500.5},
                        {"date":"2026-11-03T06:30:00Z","type":"PAYMENT_OUT","description":"Paid","debit":0,
                         "credit":500.5,"balance":0,"purchaseId":null}]})");
    const auto outcome = runTask(f.repository.getLedger("t", QStringLiteral("s1")));
    QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
    const SupplierLedger &ledger = *outcome.value;
    QCOMPARE(ledger.supplier.name, QStringLiteral("Deccan Wholesale"));
    QCOMPARE(ledger.totalPurchased, 1500.5);
    QCOMPARE(ledger.totalPaid, 1500.5);
    QCOMPARE(ledger.totalDue, 0.0);
    QCOMPARE(ledger.entries.size(), 3);
    QCOMPARE(ledger.entries[0].type, QStringLiteral("PURCHASE"));
    QCOMPARE(ledger.entries[0].purchaseId, std::optional(QStringLiteral("p1")));
    QCOMPARE(ledger.entries[1].type, QStringLiteral("PAYMENT_OUT"));
    QVERIFY(!ledger.entries[1].purchaseId);
    QVERIFY(!ledger.entries[2].purchaseId);
    QCOMPARE(ledger.entries[2].date, QDateTime(QDate(2026, 11, 3), QTime(6, 30), Qt::UTC));

    f.server.onJson("GET", "/suppliers/s2/ledger", 200,
                    R"({"supplier":{"id":"s2","name":"Mehta Packaging"},"totalPurchased":10,"totalPaid":4,
                        "totalDue":6,"entries":[]})");
    const auto empty = runTask(f.repository.getLedger("t", QStringLiteral("s2")));
    QVERIFY2(!empty.failed(), qPrintable(empty.errorText()));
    QVERIFY(empty.value->entries.isEmpty());
    QCOMPARE(empty.value->totalPurchased, 10.0);
    QCOMPARE(empty.value->totalPaid, 4.0);
    QCOMPARE(empty.value->totalDue, 6.0);
}

void SupplierRepositoryTest::malformedRepliesAreNotApiErrors_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("reply");

    QTest::newRow("total with a fraction") << "/suppliers" << QByteArray(R"({"items":[],"total":12.0})");
    QTest::newRow("item without a name") << "/suppliers" << QByteArray(R"({"items":[{"id":"s1"}],"total":1})");
    QTest::newRow("ledger credit as text")
        << "/suppliers/s1/ledger"
        << QByteArray(R"({"supplier":{"id":"s1","name":"A"},"totalPurchased":0,"totalPaid":0,"totalDue":0,
                          "entries":[{"date":"2026-11-01T06:30:00Z","type":"PURCHASE","description":"x","debit":0,
                          "credit":"0","balance":0}]})");
    QTest::newRow("ledger date not ISO")
        << "/suppliers/s1/ledger"
        << QByteArray(R"({"supplier":{"id":"s1","name":"A"},"totalPurchased":0,"totalPaid":0,"totalDue":0,
                          "entries":[{"date":"yesterday","type":"PURCHASE","description":"x","debit":0,
                          "credit":0,"balance":0}]})");
}

void SupplierRepositoryTest::malformedRepliesAreNotApiErrors()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, reply);
    SupplierRepositoryFixture f;
    f.server.onJson("GET", path, 200, reply);
    const TaskOutcome<void> outcome =
        runTask(path.endsWith(QLatin1String("ledger")) ? ignoring(f.repository.getLedger("t", QStringLiteral("s1")))
                                                       : ignoring(f.repository.list("t")));
    QVERIFY(outcome.failed());
    QVERIFY(!outcome.errorAs<ApiException>());
}

TESSALY_TEST(SupplierRepositoryTest)
