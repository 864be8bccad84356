#include "customer_repository_test.h"

#include "core/api/api_exception.h"
#include "core/api/resilient_client_io.h"
#include "core/api/type_error.h"
#include "core/customers/customer_repository.h"

#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QTest>

#include <functional>

namespace {

using CustomerCall = std::function<QCoro::Task<>(const CustomerRepository &)>;

const char *const customerJson = R"({"id":"c/1","name":"Asha Traders","phone":"98220"})";

// Answers every request by its path: lists, notes, a ledger or one customer.
struct CustomerRepositoryFixture {
    TestServer server;
    CustomerRepository repository{ApiClient(createResilientClient(), server.baseUrl())};

    CustomerRepositoryFixture()
    {
        server.setFallback([](const httplib::Request &req, httplib::Response &res) {
            std::string body = customerJson;
            if (req.path == "/customers" && req.method == "GET")
                body = R"({"items":[)" + body + R"(],"total":1})";
            else if (req.path.ends_with("/credit-notes"))
                body = "[]";
            else if (req.path.ends_with("/ledger"))
                body = R"({"customer":)" + body + R"(,"totalBilled":0,"totalDue":0,"totalPaid":0,"entries":[]})";
            else if (req.method == "DELETE")
                body.clear();
            res.status = req.method == "DELETE" ? 204 : 200;
            res.set_content(body, "application/json");
        });
    }
};

CustomerInput sampleCustomerInput()
{
    return CustomerInput{QStringLiteral("Asha"), QString(), std::nullopt, std::nullopt, QStringLiteral("Pune")};
}

} // namespace

Q_DECLARE_METATYPE(CustomerCall)

void CustomerRepositoryTest::requestsGoWhereTheyShould_data()
{
    QTest::addColumn<CustomerCall>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("list without text") << CustomerCall([](const CustomerRepository &r) { return ignoring(r.list("t")); })
                                       << "GET" << QByteArray("/customers") << QByteArray();
    QTest::newRow("list with empty text")
        << CustomerCall([](const CustomerRepository &r) { return ignoring(r.list("t", QString())); }) << "GET"
        << QByteArray("/customers") << QByteArray();
    QTest::newRow("list form-encodes")
        << CustomerCall([](const CustomerRepository &r) { return ignoring(r.list("t", QStringLiteral("a b&c"))); }) << "GET"
        << QByteArray("/customers?search=a+b%26c") << QByteArray();
    QTest::newRow("list does not trim")
        << CustomerCall([](const CustomerRepository &r) { return ignoring(r.list("t", QStringLiteral("  "))); }) << "GET"
        << QByteArray("/customers?search=++") << QByteArray();
    QTest::newRow("list encodes UTF-8")
        << CustomerCall([](const CustomerRepository &r) { return ignoring(r.list("t", QStringLiteral("शर्मा"))); }) << "GET"
        << QByteArray("/customers?search=%E0%A4%B6%E0%A4%B0%E0%A5%8D%E0%A4%AE%E0%A4%BE") << QByteArray();
    QTest::newRow("one customer, id encoded")
        << CustomerCall([](const CustomerRepository &r) { return ignoring(r.getOne("t", QStringLiteral("c/1"))); }) << "GET"
        << QByteArray("/customers/c%2F1") << QByteArray();
    QTest::newRow("create") << CustomerCall([](const CustomerRepository &r) { return ignoring(r.create("t", sampleCustomerInput(), "k1")); })
                            << "POST" << QByteArray("/customers")
                            << QByteArray(R"({"name":"Asha","address":"Pune"})");
    QTest::newRow("update leaves an emptied phone out")
        << CustomerCall([](const CustomerRepository &r) { return ignoring(r.update("t", QStringLiteral("c 1"), sampleCustomerInput(), 2)); })
        << "PATCH" << QByteArray("/customers/c%201") << QByteArray(R"({"name":"Asha","address":"Pune"})");
    QTest::newRow("delete") << CustomerCall([](const CustomerRepository &r) { return r.remove("t", QStringLiteral("c1")); })
                            << "DELETE" << QByteArray("/customers/c1") << QByteArray();
    QTest::newRow("ledger")
        << CustomerCall([](const CustomerRepository &r) { return ignoring(r.getLedger("t", QStringLiteral("c?1"))); })
        << "GET" << QByteArray("/customers/c%3F1/ledger") << QByteArray();
    QTest::newRow("credit notes")
        << CustomerCall([](const CustomerRepository &r) { return ignoring(r.getCreditNotes("t", QStringLiteral("c1"))); })
        << "GET" << QByteArray("/customers/c1/credit-notes") << QByteArray();
}

void CustomerRepositoryTest::requestsGoWhereTheyShould()
{
    QFETCH(CustomerCall, call);
    QFETCH(QString, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    CustomerRepositoryFixture f;
    const TaskOutcome<void> outcome = runTask(call(f.repository));
    QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
    QCOMPARE(f.server.requestCount(), 1);
    const RecordedRequest request = f.server.lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.target, target);
    QCOMPARE(request.body, body);
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer t"));
}

void CustomerRepositoryTest::creditNotesKeepEveryElement()
{
    CustomerRepositoryFixture f;
    f.server.onJson("GET", "/customers/c1/credit-notes", 200,
                    R"([{"id":"n1","creditNoteNumber":"CN-0001","customerId":"c1","amount":500,"remainingAmount":200,
                         "createdAt":"2026-11-18T06:30:00.000Z"},
                        {"id":"n2","creditNoteNumber":"CN-0002","customerId":"c1","amount":300,"remainingAmount":0,
                         "createdAt":"2026-10-02T09:15:00Z"}])");
    const auto outcome = runTask(f.repository.getCreditNotes("t", QStringLiteral("c1")));
    QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
    QCOMPARE(*outcome.value, (QList<CreditNoteResult>{{"n1", "CN-0001", 200.0}, {"n2", "CN-0002", 0.0}}));
}

void CustomerRepositoryTest::failuresReachTheCaller()
{
    CustomerRepositoryFixture f;
    f.server.onJson("POST", "/customers", 422, R"({"message":"GSTIN must be 15 letters and digits"})");
    const auto refused = runTask(f.repository.create("t", sampleCustomerInput(), "k1"));
    QCOMPARE(refused.errorAs<ApiException>()->message(), QStringLiteral("GSTIN must be 15 letters and digits"));
    QCOMPARE(refused.errorAs<ApiException>()->statusCode(), 422);

    f.server.onJson("GET", "/customers", 200, R"({"items":[],"total":12.0})");
    const auto malformed = runTask(f.repository.list("t"));
    QVERIFY(malformed.errorAs<TypeError>());
    QVERIFY(!malformed.errorAs<ApiException>());
}

TESSALY_TEST(CustomerRepositoryTest)
