/*
 * Runs the calls of BillingRepository against a local test server and checks the requests that
 * arrive there: method, encoded target, body and headers. A fixture starts the server with a
 * fallback that gives a fitting reply, so a call can finish and its request can then be taken from
 * lastRequest(). The table tests name an operation or a query per row and turn it into a call. The
 * last two tests look at failures: numbers that stop a call before it is sent, and replies that
 * must come back as exceptions.
 */
#include "billing_repository_test.h"

#include "core/api/api_exception.h"
#include "core/api/format_error.h"
#include "core/api/resilient_client_io.h"
#include "core/api/type_error.h"
#include "core/billing/billing_repository.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QTest>

#include <cmath>

namespace {

// items and payments are empty lists and not left out, because reading a bill fails without them.
// Customer, notes and tax mode are missing, which reading allows.
const QByteArray billBody = R"({"id":"bil_1","type":"SALE","invoiceNumber":"INV-000001","subtotal":1,)"
                            R"("billDiscountAmount":0,"taxableAmount":1,"cgstAmount":0,"sgstAmount":0,"igstAmount":0,)"
                            R"("cessAmount":0,"glsAmount":0,"roundingAdjustment":0,"grandTotal":1,"paidAmount":0,)"
                            R"("dueAmount":1,"paymentStatus":"DUE","billDate":"2025-03-05T08:37:00.000Z",)"
                            R"("items":[],"payments":[]})";

// The price is a parameter so that nonFiniteNumbersAreNeverSent() can put a NaN into an otherwise
// ordinary bill. A price of 10 gives the 10.0 that the rows of requests_data() expect.
CreateBillInput oneLine(double price)
{
    CartLine line;
    line.productId = QStringLiteral("prd_1");
    line.unitPrice = price;
    line.quantity = 1;
    CreateBillInput input;
    input.items = {line};
    return input;
}

// Answers every request with a bill (or the reminder's reply) and records it.
struct RepositoryFixture {
    // Must stay above repository, whose initialiser asks the server for its address: members are
    // built in the order in which they are declared.
    TestServer server;
    BillingRepository repository{ApiClient(createResilientClient(), server.baseUrl())};

    RepositoryFixture()
    {
        // A call that reads its reply fails on the wrong shape, and then its request would not be
        // checked. "/bills" is told apart by method as well: GET gets a page, while POST falls
        // through to the bill.
        server.setFallback([](const httplib::Request &req, httplib::Response &res) {
            if (req.path.ends_with("/reminders"))
                res.set_content(R"({"sent":true,"channel":"SMS"})", "application/json");
            else if (req.path == "/bills/preview")
                res.set_content(R"({"subtotal":1,"billDiscountAmount":0,"taxableAmount":1,"cgstAmount":0,)"
                                 R"("sgstAmount":0,"igstAmount":0,"cessAmount":0,"glsAmount":0,"grandTotal":1,"dueAmount":1})",
                                 "application/json");
            else if (req.path == "/bills" && req.method == "GET")
                res.set_content(R"({"items":[],"total":0})", "application/json");
            else
                res.set_content(billBody.toStdString(), "application/json");
        });
    }
};

} // namespace

// The two times are the ends of one day at UTC+05:30, and their colons are sent as %3A. Spaces
// become + one by one, so two stay two, and & becomes %26 so that it can't end the search value.
void BillingRepositoryTest::listPaths_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("paged");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<QString>("path");
    QTest::newRow("nothing") << QString() << false << false << "/bills";
    QTest::newRow("empty search") << "" << false << false << "/bills";
    QTest::newRow("form-encoded search") << "a b&c" << false << false << "/bills?search=a+b%26c";
    QTest::newRow("paging last")
        << "two  spaces" << true << true
        << "/bills?search=two++spaces&dateFrom=2025-03-04T18%3A30%3A00.000Z&dateTo=2025-03-05T18%3A29%3A59.999Z"
           "&paymentStatus=DUE&sortBy=updatedAt&sortOrder=desc&page=3&pageSize=200";
}

void BillingRepositoryTest::listPaths()
{
    QFETCH(QString, search);
    QFETCH(bool, paged);
    QFETCH(bool, filtered);
    QFETCH(QString, path);
    BillListQuery query;
    // QString() leaves the search unset while "" sets it to an empty text; both rows expect a path
    // without a search key.
    if (!search.isNull())
        query.search = search;
    if (filtered) {
        query.dateFrom = QStringLiteral("2025-03-04T18:30:00.000Z");
        query.dateTo = QStringLiteral("2025-03-05T18:29:59.999Z");
        query.paymentStatus = QStringLiteral("DUE");
        query.sortBy = QStringLiteral("updatedAt");
        query.sortOrder = QStringLiteral("desc");
    }
    if (paged) {
        query.page = 3;
        query.pageSize = 200;
    }
    RepositoryFixture f;
    const auto outcome = runTask(f.repository.list(QStringLiteral("tok"), query));
    QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
    // The target is compared as it was sent, still encoded and with its query, so the order of the
    // keys counts as well.
    QCOMPARE(QString::fromLatin1(f.server.lastRequest().target), path);
}

// The operation picks the call in requests(). The bill id used there is "a/b", so its slash must
// arrive as %2F; left as it is, it would read as one more path segment.
void BillingRepositoryTest::requests_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    const QByteArray line = R"({"items":[{"productId":"prd_1","quantity":1.0,"unitPriceOverride":10.0}],"taxMode":"WITH_GST"})";
    QTest::newRow("get one, id encoded") << "getOne" << "GET" << QByteArray("/bills/a%2Fb") << QByteArray();
    QTest::newRow("delete with reason") << "delete" << "DELETE" << QByteArray("/bills/a%2Fb?reason=Wrong+price")
                                        << QByteArray();
    // An empty reason still sends its key, unlike an empty search in a list.
    QTest::newRow("delete with empty reason") << "deleteEmpty" << "DELETE" << QByteArray("/bills/a%2Fb?reason=")
                                              << QByteArray();
    QTest::newRow("preview") << "preview" << "POST" << QByteArray("/bills/preview") << line;
    QTest::newRow("create") << "create" << "POST" << QByteArray("/bills") << line;
    // An edit's body is the creation body with the reason as its last key, so the closing brace
    // comes off and is put back after the reason.
    QTest::newRow("update") << "update" << "PATCH" << QByteArray("/bills/a%2Fb")
                            << line.chopped(1) + R"(,"reason":"Typo"})";
    QTest::newRow("credit note") << "applyCreditNote" << "POST" << QByteArray("/bills/a%2Fb/apply-credit-note")
                                 << QByteArray(R"({"creditNoteId":"cn_1","amount":5.0})");
    QTest::newRow("reminder") << "sendReminder" << "POST" << QByteArray("/bills/a%2Fb/reminders") << QByteArray("{}");
    QTest::newRow("payment") << "recordPayment" << "POST" << QByteArray("/bills/a%2Fb/payments")
                             << QByteArray(R"({"accountId":"acc_cash","amount":5.0})");
}

void BillingRepositoryTest::requests()
{
    QFETCH(QString, operation);
    QFETCH(QString, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    RepositoryFixture f;
    const QString token = QStringLiteral("tok");
    const QString id = QStringLiteral("a/b");
    bool failed = false;
    QString error;
    // The calls give outcomes of different types, so a generic lambda takes out the two things the
    // checks need. An operation without a branch below would leave failed at false, so a new row
    // needs a branch here too.
    const auto check = [&](auto outcome) {
        failed = outcome.failed();
        error = outcome.errorText();
    };
    if (operation == "getOne")
        check(runTask(f.repository.getOne(token, id)));
    else if (operation == "delete")
        check(runTask(f.repository.remove(token, id, QStringLiteral("Wrong price"))));
    else if (operation == "deleteEmpty")
        check(runTask(f.repository.remove(token, id, QString())));
    else if (operation == "preview")
        check(runTask(f.repository.preview(token, oneLine(10))));
    else if (operation == "create")
        check(runTask(f.repository.create(token, oneLine(10), QStringLiteral("key-1"))));
    else if (operation == "update")
        check(runTask(f.repository.update(token, id, UpdateBillInput{oneLine(10), QStringLiteral("Typo")}, 3)));
    else if (operation == "applyCreditNote")
        check(runTask(f.repository.applyCreditNote(token, id, ApplyCreditNoteInput{"cn_1", 5}, QStringLiteral("key-1"))));
    else if (operation == "sendReminder")
        check(runTask(f.repository.sendReminder(token, id, QStringLiteral("key-1"))));
    else if (operation == "recordPayment")
        check(runTask(f.repository.recordPayment(token, id, RecordBillPaymentInput{"acc_cash", 5, QString()},
                                                 QStringLiteral("key-1"))));
    // Comes first, since a failed call may have left no request to compare.
    QVERIFY2(!failed, qPrintable(error));
    const RecordedRequest request = f.server.lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.target, target);
    QCOMPARE(request.body, body);
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok"));
    // What makes a record goes with its action's key, an edit with a key of its own; reads, a
    // preview and a delete go without. An edit goes with the version the bill was read at.
    const bool creates = operation == "create" || operation == "recordPayment" || operation == "applyCreditNote"
                         || operation == "sendReminder";
    // The key of an edit is not passed in by the test, so just its presence can be checked. The
    // version 3 goes into If-Match inside double quotes, the form HTTP gives to entity tags.
    if (operation == "update")
        QVERIFY(!request.header("Idempotency-Key").isEmpty());
    else
        QCOMPARE(request.header("Idempotency-Key"), creates ? QByteArray("key-1") : QByteArray());
    QCOMPARE(request.header("If-Match"), operation == "update" ? QByteArray("\"3\"") : QByteArray());
}

// JSON has no form for NaN or infinity, so the call must fail before a body goes out, and the
// request count at the end shows that nothing reached the server. One case hides the number in a
// cart line, the other in a plain payment amount.
void BillingRepositoryTest::nonFiniteNumbersAreNeverSent()
{
    RepositoryFixture f;
    const auto nan = runTask(f.repository.create(QStringLiteral("tok"), oneLine(std::nan("")), QStringLiteral("key-1")));
    QVERIFY(nan.errorAs<FormatError>());
    const auto infinite = runTask(
        f.repository.recordPayment(QStringLiteral("tok"), QStringLiteral("b"),
                                   RecordBillPaymentInput{"acc_cash", std::numeric_limits<double>::infinity(), {}},
                                   QStringLiteral("key-1")));
    QVERIFY(infinite.errorAs<FormatError>());
    QCOMPARE(f.server.requestCount(), 0);
}

// A 404 gives an ApiException with the status and the message from the reply's body. The routes
// set here must win over the fixture's fallback, which would answer both paths with a good bill.
void BillingRepositoryTest::failuresReachTheCaller()
{
    RepositoryFixture f;
    f.server.onJson("GET", "/bills/gone", 404, R"({"message":"Bill not found."})");
    const auto missing = runTask(f.repository.getOne(QStringLiteral("tok"), QStringLiteral("gone")));
    QCOMPARE(missing.errorAs<ApiException>()->message(), QStringLiteral("Bill not found."));
    QCOMPARE(missing.errorAs<ApiException>()->statusCode(), 404);
    // The status is a success but the record lacks most of a bill, so the failure comes from
    // reading it and is a TypeError.
    f.server.onJson("GET", "/bills/odd", 200, R"({"id":"bil_1"})");
    QVERIFY(runTask(f.repository.getOne(QStringLiteral("tok"), QStringLiteral("odd"))).errorAs<TypeError>());
}

TESSALY_TEST(BillingRepositoryTest)
