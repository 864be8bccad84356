#include "core/api/api_client.h"
#include "core/api/host_lookup.h"
#include "core/api/api_exception.h"
#include "core/api/network_error.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"

#include "support/manual_clock.h"
#include "support/refusing_port.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTest>

namespace {

const QString doh1Name = QStringLiteral("doh1.tessaly.invalid");
const QString doh2Name = QStringLiteral("doh2.tessaly.invalid");
const QByteArray noUsableRecord = "responded with no usable A record";

// A resolver reply whose only record is a CNAME.
const QByteArray cnameOnly = R"({"Status":0,"Answer":[{"name":"api.","type":5,"TTL":60,"data":"edge.example.net."}]})";

// A resolver reply: a CNAME, then the A record for address.
QByteArray aRecord(const QString &address)
{
    return R"({"Status":0,"Answer":[{"name":"api.","type":5,"TTL":60,"data":"edge.example.net."},)"
           R"({"name":"edge.example.net.","type":1,"TTL":60,"data":")"
        + address.toUtf8() + R"("}]})";
}

// Stands in for the machine's resolver, which must not be asked about the test's own names:
// only localhost exists.
QCoro::Task<QList<QHostAddress>> lookUp(QString host)
{
    if (host == QLatin1String("localhost"))
        co_return {QHostAddress(QHostAddress::LocalHost)};
    co_return {};
}

void answer(TestServer &resolver, const QByteArray &json, int status = 200)
{
    resolver.on(QStringLiteral("GET"), QStringLiteral("/dns-query"),
                [json = json.toStdString(), status](const httplib::Request &, httplib::Response &res) {
                    res.status = status;
                    res.set_content(json, "application/dns-json");
                });
}

// Header names the loopback server adds on its own, and the Host header, which differs between
// a request sent by name and one sent by address.
bool isTransportHeader(const QByteArray &name)
{
    return name == "Host" || name.startsWith("REMOTE_") || name.startsWith("LOCAL_");
}

QList<QPair<QByteArray, QByteArray>> sentHeaders(const RecordedRequest &request)
{
    QList<QPair<QByteArray, QByteArray>> headers;
    for (const auto &header : request.headers) {
        if (!isTransportHeader(header.first))
            headers.append(header);
    }
    return headers;
}

} // namespace

class ResilientClientTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_api;
    std::unique_ptr<TestServer> m_doh1;
    std::unique_ptr<TestServer> m_doh2;
    int m_hosts = 0;

    // Addresses found stay cached for the whole process, so every case resolves a name of its own.
    QString freshHost() { return QStringLiteral("case%1.tessaly.invalid").arg(++m_hosts); }
    QList<DohResolver> resolvers() const
    {
        return {{QStringLiteral("127.0.0.1"), doh1Name, m_doh1->port()},
                {QStringLiteral("127.0.0.1"), doh2Name, m_doh2->port()}};
    }
    QString urlFor(const QString &host, int port) const { return QStringLiteral("https://%1:%2").arg(host).arg(port); }
    QString apiUrl(const QString &host) const { return urlFor(host, m_api->port()); }
    static QString lookupFailure(const QString &host) { return QStringLiteral("Host %1 not found").arg(host); }
    int resolverRequests() const { return m_doh1->requestCount() + m_doh2->requestCount(); }
    std::shared_ptr<HttpClient> client(std::shared_ptr<Clock> clock = nullptr) const
    {
        return createResilientClient(resolvers(), std::move(clock), lookUp);
    }

private Q_SLOTS:
    void initTestCase() { TestServer::trustTestAuthority(); }

    void init()
    {
        m_api = std::make_unique<TestServer>(TestServer::Certificate::TestHosts);
        m_doh1 = std::make_unique<TestServer>(TestServer::Certificate::TestHosts);
        m_doh2 = std::make_unique<TestServer>(TestServer::Certificate::TestHosts);
        m_api->onJson(QStringLiteral("GET"), QStringLiteral("/items"), 200, R"({"ok":true})");
    }

    void cleanup()
    {
        // Idle pooled connections would hold each server's shutdown for its keep-alive time.
        sharedNetworkAccessManager().clearConnectionCache();
        m_api.reset();
        m_doh1.reset();
        m_doh2.reset();
    }

    // A first resolver without an A record must not end the fallback: the second one's address is
    // used, sent to with the real host name, and remembered for every later client.
    void secondResolverAnswersAndIsCached()
    {
        const QString host = freshHost();
        answer(*m_doh1, cnameOnly);
        answer(*m_doh2, aRecord(QStringLiteral("127.0.0.1")));
        const ApiClient api(client(), apiUrl(host));
        const auto outcome = runTask(api.get(QStringLiteral("/items"), QStringLiteral("tok")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        QCOMPARE(jsonBool(*outcome.value, "ok"), true);

        for (const auto &[server, name] : {std::pair{m_doh1.get(), doh1Name}, std::pair{m_doh2.get(), doh2Name}}) {
            QCOMPARE(server->requestCount(), 1);
            const RecordedRequest query = server->lastRequest();
            QCOMPARE(query.method, QStringLiteral("GET"));
            QCOMPARE(query.path, QStringLiteral("/dns-query"));
            QCOMPARE(query.rawQuery, QStringLiteral("name=%1&type=A").arg(host).toUtf8());
            QCOMPARE(query.header("accept"), QByteArray("application/dns-json"));
            QCOMPARE(query.header("Host"), QStringLiteral("%1:%2").arg(name).arg(server->port()).toUtf8());
        }
        const RecordedRequest retried = m_api->lastRequest();
        QCOMPARE(retried.header("Host"), QStringLiteral("%1:%2").arg(host).arg(m_api->port()).toUtf8());
        QCOMPARE(retried.header("X-Client-Platform"), QByteArray("DESKTOP"));
        QCOMPARE(retried.header("Authorization"), QByteArray("Bearer tok"));

        // The cache belongs to the process: a new client goes straight to the address.
        const ApiClient later(client(), apiUrl(host));
        const auto again = runTask(later.get(QStringLiteral("/items")));
        QVERIFY2(!again.failed(), qPrintable(again.errorText()));
        QCOMPARE(resolverRequests(), 2);
        QCOMPARE(m_api->requestCount(), 2);
    }

    // At start-up the version check and the offline probe fail their lookups together, each on
    // its own client: both must take the fallback and reach the back-end, neither may be left
    // waiting on the other's lookup.
    void concurrentFallbacksBothReachTheBackEnd()
    {
        answer(*m_doh1, aRecord(QStringLiteral("127.0.0.1")));
        m_api->onJson(QStringLiteral("GET"), QStringLiteral("/health"), 200, "{}");
        auto lookups = std::make_shared<int>(0);
        const HostLookup counted = [lookups](QString host) {
            ++*lookups;
            return lookUp(std::move(host));
        };
        const QString host = freshHost();
        const ApiClient versionCheck(createResilientClient(resolvers(), nullptr, counted), apiUrl(host));
        const std::shared_ptr<HttpClient> probe = createResilientClient(resolvers(), nullptr, counted);
        HttpRequest health;
        health.method = "GET";
        health.url = QUrl(apiUrl(host) + QStringLiteral("/health"));

        auto checked = startTask(versionCheck.get(QStringLiteral("/items")));
        auto probed = startTask(probe->send(health));
        QTRY_VERIFY(checked->finished && probed->finished);
        QVERIFY2(!checked->failed(), qPrintable(checked->errorText()));
        QVERIFY2(!probed->failed(), qPrintable(probed->errorText()));
        QCOMPARE(probed->value->statusCode, 200);
        QCOMPARE(*lookups, 2);
        // Each resolved on its own: the cache fills only when the first answer is in.
        QCOMPARE(m_doh1->requestCount(), 2);
        QStringList paths;
        for (const RecordedRequest &request : m_api->requests())
            paths.append(request.path);
        paths.sort();
        QCOMPARE(paths, QStringList({QStringLiteral("/health"), QStringLiteral("/items")}));
    }

    // An A entry without an address is skipped, not taken as the end of the answer.
    void nullAddressIsSkipped()
    {
        answer(*m_doh1, R"({"Answer":[{"type":1,"data":null},{"type":1,"data":"127.0.0.1"}]})");
        const ApiClient api(client(), apiUrl(freshHost()));
        const auto outcome = runTask(api.get(QStringLiteral("/items")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        QCOMPARE(m_doh2->requestCount(), 0);
    }

    // When no resolver helps, the caller learns what each one did, in order.
    void failedResolutionNamesEachResolver_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("failure");
        QTest::newRow("cname only") << 200 << cnameOnly << noUsableRecord;
        QTest::newRow("no answer") << 200 << QByteArray(R"({"Status":3})") << noUsableRecord;
        QTest::newRow("null answer") << 200 << QByteArray(R"({"Status":0,"Answer":null})") << noUsableRecord;
        QTest::newRow("ipv6 only") << 200 << QByteArray(R"({"Answer":[{"type":28,"data":"::1"}]})") << noUsableRecord;
        QTest::newRow("address not an address") << 200 << QByteArray(R"({"Answer":[{"type":1,"data":"localhost"}]})")
                                                << noUsableRecord;
        QTest::newRow("entries not objects") << 200 << QByteArray(R"({"Answer":["127.0.0.1",1]})") << noUsableRecord;
        QTest::newRow("answer not a list") << 200 << QByteArray(R"({"Answer":{"type":1}})")
                                           << QByteArray(R"(Expected a list for "Answer", found an object)");
        QTest::newRow("address a number") << 200 << QByteArray(R"({"Answer":[{"type":1,"data":2130706433}]})")
                                          << QByteArray(R"(Expected text for "data", found an integer)");
        QTest::newRow("html error page") << 502 << QByteArray("<html>Bad gateway</html>")
                                         << QByteArray("The reply is not valid JSON.");
        QTest::newRow("a json list") << 200 << QByteArray("[]") << QByteArray("The reply is not a JSON object.");
    }
    void failedResolutionNamesEachResolver()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, failure);
        answer(*m_doh1, reply, status);
        answer(*m_doh2, cnameOnly);
        const QString host = freshHost();
        const ApiClient api(client(), apiUrl(host));
        const auto outcome = runTask(api.get(QStringLiteral("/items")));
        const auto error = outcome.errorAs<NetworkError>();
        QVERIFY2(error, qPrintable(outcome.errorText()));
        QCOMPARE(error->message(), lookupFailure(host) + QStringLiteral(" [DoH fallback also failed: ") + doh1Name
                     + QStringLiteral(": ") + QString::fromUtf8(failure) + QStringLiteral(" | ") + doh2Name
                     + QStringLiteral(": ") + QString::fromUtf8(noUsableRecord) + QStringLiteral("]"));
        QCOMPARE(error->code(), QNetworkReply::HostNotFoundError);
        QCOMPARE(m_api->requestCount(), 0);
    }

    // A resolver that never sends its headers must not stall the request: after 8 s on the
    // client's clock the next resolver is asked.
    void lateResolverHeadersTimeOut_data()
    {
        QTest::addColumn<bool>("secondAnswers");
        QTest::newRow("second resolver answers") << true;
        QTest::newRow("second resolver fails too") << false;
    }
    void lateResolverHeadersTimeOut()
    {
        QFETCH(bool, secondAnswers);
        ServerGate gate;
        const std::string late = aRecord(QStringLiteral("127.0.0.1")).toStdString();
        m_doh1->on(QStringLiteral("GET"), QStringLiteral("/dns-query"),
                   [&gate, late](const httplib::Request &, httplib::Response &res) {
                       gate.wait();
                       res.set_content(late, "application/dns-json");
                   });
        answer(*m_doh2, secondAnswers ? aRecord(QStringLiteral("127.0.0.1")) : cnameOnly);
        const auto clock = std::make_shared<ManualClock>();
        const QString host = freshHost();
        const ApiClient api(client(clock), apiUrl(host));
        auto outcome = startTask(api.get(QStringLiteral("/items")));
        QTRY_COMPARE(gate.waiting(), 1);
        // The client arms the wait for the headers once it sees its request go out: its connection,
        // idle and whole-exchange limits first, then the headers limit and the idle limit again as
        // bytes move.
        QTRY_COMPARE(clock->starts(), 6);
        clock->advance(7999);
        QVERIFY(!outcome->finished);
        QCOMPARE(m_doh2->requestCount(), 0);
        clock->advance(1);
        QTRY_VERIFY(outcome->finished);
        QCOMPARE(m_doh2->requestCount(), 1);
        if (secondAnswers) {
            QVERIFY2(!outcome->failed(), qPrintable(outcome->errorText()));
            QCOMPARE(m_api->requestCount(), 1);
        } else {
            QCOMPARE(outcome->errorText(), lookupFailure(host) + QStringLiteral(" [DoH fallback also failed: ") + doh1Name
                         + QStringLiteral(": No reply headers within 8 s | ") + doh2Name + QStringLiteral(": ")
                         + QString::fromUtf8(noUsableRecord) + QStringLiteral("]"));
        }
        gate.open();
    }

    // A resolver address that accepts the connection but never completes TLS fails after 8 s.
    void stalledResolverConnectionTimesOut()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        answer(*m_doh2, cnameOnly);
        const auto clock = std::make_shared<ManualClock>();
        const QString host = freshHost();
        const QList<DohResolver> stalled{{QStringLiteral("127.0.0.1"), doh1Name, silent.serverPort()},
                                         {QStringLiteral("127.0.0.1"), doh2Name, m_doh2->port()}};
        const ApiClient api(createResilientClient(stalled, clock, lookUp), apiUrl(host));
        auto outcome = startTask(api.get(QStringLiteral("/items")));
        QTRY_VERIFY(silent.hasPendingConnections());
        clock->advance(7999);
        QVERIFY(!outcome->finished);
        clock->advance(1);
        QTRY_VERIFY(outcome->finished);
        QCOMPARE(outcome->errorText(), lookupFailure(host) + QStringLiteral(" [DoH fallback also failed: ") + doh1Name
                     + QStringLiteral(": Connecting timed out after 8 s | ") + doh2Name + QStringLiteral(": ")
                     + QString::fromUtf8(noUsableRecord) + QStringLiteral("]"));
    }

    // The retried connection has 8 s to connect and 8 s for its TLS handshake, then gives up
    // with the composite message.
    void stalledRetryConnectionTimesOut()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        answer(*m_doh1, aRecord(QStringLiteral("127.0.0.1")));
        const auto clock = std::make_shared<ManualClock>();
        const QString host = freshHost();
        const ApiClient api(client(clock), urlFor(host, silent.serverPort()));
        auto outcome = startTask(api.get(QStringLiteral("/items")));
        QTRY_VERIFY(silent.hasPendingConnections());
        clock->advance(15999);
        QVERIFY(!outcome->finished);
        clock->advance(1);
        QTRY_VERIFY(outcome->finished);
        QCOMPARE(outcome->errorText(), lookupFailure(host)
                     + QStringLiteral(" [resolved via DoH to 127.0.0.1, but retry also failed: Connecting timed out after 16 s]"));
    }

    // The retry replays the request exactly: same body bytes, same headers.
    void retriedPostIsTheSameRequest()
    {
        m_api->onJson(QStringLiteral("POST"), QStringLiteral("/bills"), 201, R"({"id":"b1"})");
        answer(*m_doh1, aRecord(QStringLiteral("127.0.0.1")));
        Json body = Json::object();
        body["customerId"] = "c1";
        body["notes"] = toJson(QStringLiteral("₹ paid — thanks"));
        body["discount"] = 12.5;

        const ApiClient direct(client(), urlFor(QStringLiteral("127.0.0.1"), m_api->port()));
        const auto first = runTask(direct.post(QStringLiteral("/bills"), body, QStringLiteral("tok")));
        QVERIFY2(!first.failed(), qPrintable(first.errorText()));
        const RecordedRequest plain = m_api->lastRequest();
        QCOMPARE(resolverRequests(), 0);

        const QString host = freshHost();
        const ApiClient viaFallback(client(), apiUrl(host));
        const auto outcome = runTask(viaFallback.post(QStringLiteral("/bills"), body, QStringLiteral("tok")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        QCOMPARE(jsonString(*outcome.value, "id"), QStringLiteral("b1"));
        QCOMPARE(m_doh1->requestCount(), 1);

        const RecordedRequest retried = m_api->lastRequest();
        QCOMPARE(retried.method, QStringLiteral("POST"));
        QCOMPARE(retried.body, serializeJson(body));
        QCOMPARE(retried.body, plain.body);
        QCOMPARE(sentHeaders(retried), sentHeaders(plain));
        QCOMPARE(retried.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(retried.header("Authorization"), QByteArray("Bearer tok"));
        QCOMPARE(retried.header("Host"), QStringLiteral("%1:%2").arg(host).arg(m_api->port()).toUtf8());
    }

    // A reply on the retried address is the caller's reply, whatever its status.
    void retriedErrorReplyReachesTheCaller()
    {
        m_api->onJson(QStringLiteral("GET"), QStringLiteral("/bills/x"), 404, R"({"message":"Bill not found"})");
        answer(*m_doh1, aRecord(QStringLiteral("127.0.0.1")));
        const ApiClient api(client(), apiUrl(freshHost()));
        const auto outcome = runTask(api.get(QStringLiteral("/bills/x"), QStringLiteral("tok")));
        const auto error = outcome.errorAs<ApiException>();
        QVERIFY2(error, qPrintable(outcome.errorText()));
        QCOMPARE(error->statusCode(), 404);
        QCOMPARE(error->message(), QStringLiteral("Bill not found"));
        QCOMPARE(m_api->requestCount(), 1);
    }

    // A redirect on the resolved address stays on it, under the real host name.
    void retriedGetFollowsRedirectOnTheAddress()
    {
        m_api->on(QStringLiteral("GET"), QStringLiteral("/old"), [](const httplib::Request &, httplib::Response &res) {
            res.status = 302;
            res.set_header("Location", "/items");
        });
        answer(*m_doh1, aRecord(QStringLiteral("127.0.0.1")));
        const QString host = freshHost();
        const ApiClient api(client(), apiUrl(host));
        const auto outcome = runTask(api.get(QStringLiteral("/old"), QStringLiteral("tok")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        QCOMPARE(m_api->lastRequest().path, QStringLiteral("/items"));
        QCOMPARE(m_api->lastRequest().header("Host"), QStringLiteral("%1:%2").arg(host).arg(m_api->port()).toUtf8());
        QCOMPARE(m_api->lastRequest().header("Authorization"), QByteArray("Bearer tok"));
    }

    // A redirect from https to plain http would expose the request; it is refused.
    void redirectToPlainHttpIsRefused()
    {
        TestServer plain;
        plain.onJson(QStringLiteral("GET"), QStringLiteral("/items"), 200, "{}");
        const std::string target = (plain.baseUrl() + QStringLiteral("/items")).toStdString();
        m_api->on(QStringLiteral("GET"), QStringLiteral("/old"), [target](const httplib::Request &, httplib::Response &res) {
            res.status = 301;
            res.set_header("Location", target);
        });
        const ApiClient api(client(), urlFor(QStringLiteral("127.0.0.1"), m_api->port()));
        const auto outcome = runTask(api.get(QStringLiteral("/old"), QStringLiteral("tok")));
        const auto error = outcome.errorAs<NetworkError>();
        QVERIFY2(error, qPrintable(outcome.errorText()));
        QCOMPARE(error->code(), QNetworkReply::InsecureRedirectError);
        QCOMPARE(plain.requestCount(), 0);
    }

    // TLS on the resolved address is still checked against the real host name, not the address.
    void certificateForAnotherNameFails_data()
    {
        QTest::addColumn<bool>("unrelatedCertificate");
        QTest::addColumn<QString>("hostDomain");
        // The test hosts' certificate also covers 127.0.0.1: it must still fail for a name it lacks.
        QTest::newRow("certificate good for the address only") << false << QStringLiteral("example.invalid");
        QTest::newRow("certificate of an unrelated name") << true << QStringLiteral("tessaly.invalid");
    }
    void certificateForAnotherNameFails()
    {
        QFETCH(bool, unrelatedCertificate);
        QFETCH(QString, hostDomain);
        TestServer server(unrelatedCertificate ? TestServer::Certificate::OtherName : TestServer::Certificate::TestHosts);
        server.onJson(QStringLiteral("GET"), QStringLiteral("/items"), 200, "{}");
        answer(*m_doh1, aRecord(QStringLiteral("127.0.0.1")));
        const QString host = QStringLiteral("case%1.%2").arg(++m_hosts).arg(hostDomain);
        const ApiClient api(client(), urlFor(host, server.port()));
        const auto outcome = runTask(api.get(QStringLiteral("/items")));
        const auto error = outcome.errorAs<NetworkError>();
        QVERIFY2(error, qPrintable(outcome.errorText()));
        const QString prefix = lookupFailure(host) + QStringLiteral(" [resolved via DoH to 127.0.0.1, but retry also failed: ");
        QVERIFY2(error->message().startsWith(prefix) && error->message().endsWith(QLatin1Char(']')),
                 qPrintable(error->message()));
        QVERIFY2(error->message().contains(QStringLiteral("host name did not match")), qPrintable(error->message()));
        QCOMPARE(server.requestCount(), 0);
        sharedNetworkAccessManager().clearConnectionCache();
    }

    void refusedRetryGivesCompositeMessage()
    {
        const RefusingPort refusing;
        const int deadPort = refusing.port();
        answer(*m_doh1, aRecord(QStringLiteral("127.0.0.1")));
        const QString host = freshHost();
        const ApiClient api(client(), urlFor(host, deadPort));
        const auto outcome = runTask(api.get(QStringLiteral("/items")));
        QCOMPARE(outcome.errorText(), lookupFailure(host)
                     + QStringLiteral(" [resolved via DoH to 127.0.0.1, but retry also failed: Connection refused]"));
    }

    // An upload is streamed and cannot be replayed: its lookup failure reaches the caller as is.
    void multipartIsNotRetried()
    {
        answer(*m_doh1, aRecord(QStringLiteral("127.0.0.1")));
        const QString host = freshHost();
        const ApiClient api(client(), apiUrl(host));
        const auto outcome = runTask(api.postMultipart(QStringLiteral("/organizations/logo"), QStringLiteral("tok"),
                                                       "png-bytes", QStringLiteral("logo.png")));
        const auto error = outcome.errorAs<NetworkError>();
        QVERIFY2(error, qPrintable(outcome.errorText()));
        QCOMPARE(error->message(), lookupFailure(host));
        QCOMPARE(error->code(), QNetworkReply::HostNotFoundError);
        QCOMPARE(resolverRequests(), 0);
    }

    // Only a failed lookup is retried; a refused connection fails at once.
    void refusedConnectionIsNotRetried()
    {
        const RefusingPort refusing;
        const int deadPort = refusing.port();
        answer(*m_doh1, aRecord(QStringLiteral("127.0.0.1")));
        const ApiClient api(client(), urlFor(QStringLiteral("localhost"), deadPort));
        const auto outcome = runTask(api.get(QStringLiteral("/items")));
        const auto error = outcome.errorAs<NetworkError>();
        QVERIFY2(error, qPrintable(outcome.errorText()));
        QCOMPARE(error->message(), QStringLiteral("Connection refused"));
        QCOMPARE(resolverRequests(), 0);
    }

    // Closing the client mid-resolution ends the request without asking further resolvers.
    void closeDuringResolution()
    {
        ServerGate gate;
        m_doh1->on(QStringLiteral("GET"), QStringLiteral("/dns-query"), [&gate](const httplib::Request &, httplib::Response &res) {
            gate.wait();
            res.set_content(aRecord(QStringLiteral("127.0.0.1")).toStdString(), "application/dns-json");
        });
        answer(*m_doh2, aRecord(QStringLiteral("127.0.0.1")));
        const std::shared_ptr<HttpClient> http = client();
        const ApiClient api(http, apiUrl(freshHost()));
        auto outcome = startTask(api.get(QStringLiteral("/items")));
        QTRY_COMPARE(gate.waiting(), 1);
        http->close();
        QTRY_VERIFY(outcome->finished);
        const auto error = outcome->errorAs<NetworkError>();
        QVERIFY2(error, qPrintable(outcome->errorText()));
        QCOMPARE(error->code(), QNetworkReply::OperationCanceledError);
        gate.open();
        QCOMPARE(m_doh2->requestCount(), 0);
        QCOMPARE(m_api->requestCount(), 0);
    }

    // A screen closed while the fallback runs destroys its client; the request finishes on its own
    // without touching it (run under AddressSanitizer).
    void clientDestroyedDuringResolution()
    {
        ServerGate gate;
        m_doh1->on(QStringLiteral("GET"), QStringLiteral("/dns-query"), [&gate](const httplib::Request &, httplib::Response &res) {
            gate.wait();
            res.set_content(aRecord(QStringLiteral("127.0.0.1")).toStdString(), "application/dns-json");
        });
        auto api = std::make_unique<ApiClient>(client(), apiUrl(freshHost()));
        auto outcome = startTask(api->get(QStringLiteral("/items")));
        QTRY_COMPARE(gate.waiting(), 1);
        api.reset();
        gate.open();
        QTRY_VERIFY(outcome->finished);
        QVERIFY2(!outcome->failed(), qPrintable(outcome->errorText()));
        QCOMPARE(m_api->requestCount(), 1);
    }

    // The caller's clock may go with the screen that made the client: the request still running
    // keeps it (and its time limits) alive until it ends, then lets it go.
    void requestKeepsTheClockAlive()
    {
        ServerGate gate;
        m_doh1->on(QStringLiteral("GET"), QStringLiteral("/dns-query"), [&gate](const httplib::Request &, httplib::Response &res) {
            gate.wait();
            res.set_content(aRecord(QStringLiteral("127.0.0.1")).toStdString(), "application/dns-json");
        });
        auto clock = std::make_shared<ManualClock>();
        const std::weak_ptr<ManualClock> watched = clock;
        auto api = std::make_unique<ApiClient>(client(clock), apiUrl(freshHost()));
        auto outcome = startTask(api->get(QStringLiteral("/items")));
        QTRY_COMPARE(gate.waiting(), 1);
        api.reset();
        clock.reset();
        QVERIFY(!watched.expired());
        gate.open();
        QTRY_VERIFY(outcome->finished);
        QVERIFY2(!outcome->failed(), qPrintable(outcome->errorText()));
        QTRY_VERIFY(watched.expired());
    }
};

TESSALY_GUILESS_TEST(ResilientClientTest)
#include "test_resilient_client.moc"
