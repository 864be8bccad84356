#include "import_repository_test.h"

#include "core/api/api_exception.h"
#include "core/api/resilient_client_io.h"
#include "core/api/type_error.h"
#include "core/auth/auth_controller.h"
#include "core/import/import_repository.h"

#include "support/in_memory_secure_store.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QTest>

namespace {

const QByteArray csvBytes("Name,Price\r\nTea,5\r\n");

const char *const resultJson = R"({"totalRows":8,"created":5,"updated":2,"failed":1,)"
                               R"("errors":[{"row":3,"message":"Price must be a number"}]})";

struct Server {
    TestServer server;
    ImportRepository repository{ApiClient(createResilientClient(), server.baseUrl())};
};

// A valid preview reply with one member replaced (or removed, for an empty value).
Json previewWith(const std::string &member, const char *value)
{
    Json reply = Json::parse(R"({"headers":["Name","Price",""],"sampleRows":[["Tea","5"]],"totalRows":1,
        "fields":[{"key":"name","label":"Name","required":true},{"key":"sellingPrice","label":"Price","required":false}],
        "suggestedMapping":{"1":"sellingPrice","0":"name"}})");
    if (!member.empty())
        reply[member] = Json::parse(value);
    return reply;
}

} // namespace

void ImportRepositoryTest::previewParses_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<QList<qint64>>("columns"); // of the suggestion, in order

    QTest::newRow("as sent") << "" << "" << true << QList<qint64>{1, 0};
    QTest::newRow("empty suggestion") << "suggestedMapping" << "{}" << true << QList<qint64>{};
    QTest::newRow("no sample rows") << "sampleRows" << "[]" << true << QList<qint64>{1, 0};
    QTest::newRow("arrival order kept") << "suggestedMapping" << R"({"3":"a","0":"b","12":"c"})" << true
                                        << QList<qint64>{3, 0, 12};
    QTest::newRow("decimal row count") << "totalRows" << "5.0" << false << QList<qint64>{};
    QTest::newRow("column named x") << "suggestedMapping" << R"({"x":"name"})" << false << QList<qint64>{};
    QTest::newRow("column named 1.5") << "suggestedMapping" << R"({"1.5":"name"})" << false << QList<qint64>{};
    QTest::newRow("null key") << "suggestedMapping" << R"({"0":null})" << false << QList<qint64>{};
    QTest::newRow("null headers") << "headers" << "null" << false << QList<qint64>{};
    QTest::newRow("null header") << "headers" << R"(["Name",null])" << false << QList<qint64>{};
    QTest::newRow("null cell") << "sampleRows" << R"([["Tea",null]])" << false << QList<qint64>{};
    QTest::newRow("required as text") << "fields" << R"([{"key":"name","label":"Name","required":"yes"}])" << false
                                      << QList<qint64>{};
}

void ImportRepositoryTest::previewParses()
{
    QFETCH(QString, member);
    QFETCH(QString, value);
    QFETCH(bool, parses);
    QFETCH(QList<qint64>, columns);
    const Json reply = previewWith(member.toStdString(), value.toUtf8().constData());
    try {
        const ImportPreviewResult preview = ImportPreviewResult::fromJson(reply);
        QVERIFY2(parses, "a reply that should fail parsed");
        QList<qint64> got;
        for (const auto &[column, key] : preview.suggestedMapping)
            got.append(column);
        QCOMPARE(got, columns);
        if (member.isEmpty()) {
            QCOMPARE(preview.headers, (QStringList{"Name", "Price", ""}));
            QCOMPARE(preview.sampleRows, (QList<QStringList>{{"Tea", "5"}}));
            QCOMPARE(preview.totalRows, 1);
            QCOMPARE(preview.fields.at(0), (ImportFieldDef{"name", "Name", true}));
            QCOMPARE(preview.suggestedMapping.at(0).second, QStringLiteral("sellingPrice"));
        }
    } catch (const TypeError &e) {
        QVERIFY2(!parses, qPrintable(e.message()));
    }
}

void ImportRepositoryTest::resultParses_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("parses");
    QTest::newRow("report") << QByteArray(resultJson) << true;
    QTest::newRow("no errors") << QByteArray(R"({"totalRows":0,"created":0,"updated":0,"failed":0,"errors":[]})")
                               << true;
    QTest::newRow("decimal count") << QByteArray(R"({"totalRows":8.0,"created":5,"updated":2,"failed":1,"errors":[]})")
                                   << false;
    QTest::newRow("null errors") << QByteArray(R"({"totalRows":8,"created":5,"updated":2,"failed":1,"errors":null})")
                                 << false;
    QTest::newRow("decimal row") << QByteArray(R"({"totalRows":1,"created":0,"updated":0,"failed":1,)"
                                               R"("errors":[{"row":3.0,"message":"x"}]})")
                                 << false;
    QTest::newRow("empty body") << QByteArray("{}") << false;
}

void ImportRepositoryTest::resultParses()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, parses);
    try {
        const ImportResult result = ImportResult::fromJson(parseJson(json));
        QVERIFY2(parses, "a reply that should fail parsed");
        if (json == resultJson) {
            QCOMPARE(result, (ImportResult{8, 5, 2, 1, {{3, "Price must be a number"}}}));
            QVERIFY(result.changedRecords());
        }
    } catch (const TypeError &e) {
        QVERIFY2(!parses, qPrintable(e.message()));
    }
}

void ImportRepositoryTest::previewUploadsTheFileOnly_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("sentName");
    QTest::addColumn<QByteArray>("contentType");
    QTest::newRow("CSV in capitals") << "Stock.CSV" << "Stock.CSV" << QByteArray("text/csv");
    QTest::newRow("Windows folder") << R"(C:\Users\Asha\Desktop\stock.xlsx)" << "stock.xlsx"
                                    << QByteArray("application/octet-stream");
    QTest::newRow("POSIX folder") << "/home/asha/old stock.xls" << "old stock.xls"
                                  << QByteArray("application/octet-stream");
    QTest::newRow("quote escaped") << "say \"hi\".csv" << "say %22hi%22.csv" << QByteArray("text/csv");
}

void ImportRepositoryTest::previewUploadsTheFileOnly()
{
    QFETCH(QString, given);
    QFETCH(QString, sentName);
    QFETCH(QByteArray, contentType);
    Server s;
    s.server.onJson("POST", "/import/products/preview", 200, QByteArray::fromStdString(previewWith("", "").dump()));

    const auto outcome = runTask(s.repository.preview("tok", "products", csvBytes, given));
    QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
    QCOMPARE(outcome.value->headers.size(), 3);

    const RecordedRequest request = s.server.lastRequest();
    QCOMPARE(request.method, QStringLiteral("POST"));
    QCOMPARE(request.target, QByteArray("/import/products/preview"));
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok"));
    QVERIFY(!request.hasHeader("X-Client-Platform"));
    QCOMPARE(request.parts.size(), 1);
    const RecordedRequest::Part &file = request.parts.at(0);
    QCOMPARE(file.name, QStringLiteral("file"));
    QCOMPARE(file.fileName, sentName);
    QCOMPARE(file.contentType, contentType);
    QCOMPARE(file.content, csvBytes);
}

void ImportRepositoryTest::applySendsTheMappingBeforeTheFile_data()
{
    QTest::addColumn<ImportMapping>("mapping");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("insertion order") << ImportMapping{{2, "b"}, {0, "a"}} << QByteArray(R"({"2":"b","0":"a"})");
    QTest::newRow("two digits") << ImportMapping{{12, "sku"}} << QByteArray(R"({"12":"sku"})");
    QTest::newRow("empty") << ImportMapping{} << QByteArray("{}");
}

void ImportRepositoryTest::applySendsTheMappingBeforeTheFile()
{
    QFETCH(ImportMapping, mapping);
    QFETCH(QByteArray, sent);
    Server s;
    s.server.onJson("POST", "/import/customers", 200, resultJson);

    const auto outcome = runTask(s.repository.apply("tok", "customers", csvBytes, "Customers.csv", mapping,
                                                      "key-1"));
    QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
    QCOMPARE(outcome.value->created, 5);

    const RecordedRequest request = s.server.lastRequest();
    QCOMPARE(request.target, QByteArray("/import/customers"));
    QVERIFY(!request.hasHeader("X-Client-Platform"));
    QCOMPARE(request.header("Idempotency-Key"), QByteArray("key-1"));
    QCOMPARE(request.parts.size(), 2);
    QCOMPARE(request.parts.at(0).name, QStringLiteral("mapping"));
    QVERIFY(request.parts.at(0).fileName.isEmpty());
    QCOMPARE(request.parts.at(0).content, sent);
    QCOMPARE(request.parts.at(1).name, QStringLiteral("file"));
    QCOMPARE(request.parts.at(1).fileName, QStringLiteral("Customers.csv"));
    QCOMPARE(request.parts.at(1).content, csvBytes);
}

void ImportRepositoryTest::refusalCarriesTheBackEndsMessage()
{
    Server s;
    s.server.onJson("POST", "/import/products/preview", 422, R"({"message":"The file is empty."})");
    const auto preview = runTask(s.repository.preview("tok", "products", {}, "empty.csv"));
    const auto error = preview.errorAs<ApiException>();
    QVERIFY2(error, qPrintable(preview.errorText()));
    QCOMPARE(error->message(), QStringLiteral("The file is empty."));
    QCOMPARE(error->statusCode(), 422);

    // A 2xx reply that does not parse is not the back-end's refusal.
    s.server.onJson("POST", "/import/products", 200, "");
    const auto apply = runTask(s.repository.apply("tok", "products", csvBytes, "a.csv", {}, "key-1"));
    QVERIFY(apply.failed());
    QVERIFY(!apply.errorAs<ApiException>());
}

void ImportRepositoryTest::refreshedTokenUploadsAgain()
{
    Server s;
    InMemorySecureStore store;
    store.values[AuthController::accessTokenKey] = QStringLiteral("old");
    store.values[AuthController::refreshTokenKey] = QStringLiteral("r1");
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), s.server.baseUrl())), store};
    s.server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
    runTask(auth.bootstrap());
    s.server.onJson("POST", "/auth/refresh", 200, R"({"accessToken":"new"})");
    s.server.on("POST", "/import/products", [](const httplib::Request &req, httplib::Response &res) {
        const bool fresh = req.get_header_value("Authorization") == "Bearer new";
        res.status = fresh ? 200 : 401;
        res.set_content(fresh ? resultJson : R"({"message":"expired"})", "application/json");
    });
    s.server.clearRequests();

    const ImportRepository repository = s.repository;
    const auto upload = [repository](QString token) {
        return repository.apply(std::move(token), "products", csvBytes, "a.csv", ImportMapping{{1, "sellingPrice"}},
                                "key-1");
    };
    const auto outcome = runTask(auth.authorizedRequest(upload));
    QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
    QCOMPARE(outcome.value->updated, 2);

    std::vector<RecordedRequest> uploads;
    for (const RecordedRequest &r : s.server.requests()) {
        if (r.path == QStringLiteral("/import/products"))
            uploads.push_back(r);
    }
    QCOMPARE(uploads.size(), std::size_t(2));
    QCOMPARE(uploads[0].header("Authorization"), QByteArray("Bearer old"));
    QCOMPARE(uploads[1].header("Authorization"), QByteArray("Bearer new"));
    // The retry with the new token is the same import.
    QCOMPARE(uploads[1].header("Idempotency-Key"), QByteArray("key-1"));
    QCOMPARE(uploads[1].parts.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        QCOMPARE(uploads[1].parts.at(i).name, uploads[0].parts.at(i).name);
        QCOMPARE(uploads[1].parts.at(i).content, uploads[0].parts.at(i).content);
    }
}

TESSALY_TEST(ImportRepositoryTest)
