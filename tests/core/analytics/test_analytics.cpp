/*
 * Checks how analytics events leave the app by pointing a Ga4MeasurementProtocolClient at a local
 * TestServer and reading back the recorded requests. The clients built by client() share the
 * in-memory preferences and the manual clock, so a second client over the same preferences stands
 * for a later start. init() gives each test a new server and empties the preferences and captured
 * messages; cleanup() drops pooled connections before the server goes. The bootstrap tests cannot
 * await the post, so they poll the server's request count instead.
 */
#include "core/analytics/analytics_bootstrap.h"
#include "core/analytics/firebase_analytics_bootstrap.h"
#include "core/analytics/ga4_measurement_protocol_client.h"
#include "core/api/json.h"
#include "core/api/shared_network_access.h"
#include "core/notifications/notifications_bootstrap.h"

#include "support/in_memory_preferences_store.h"
#include "support/manual_clock.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// These two values appear verbatim in the query expected by postsTheEventAsTheVendorExpects, so a
// change here must be made there as well.
const QString measurementId = QStringLiteral("G-AB12CD34EF");
const QString apiSecret = QStringLiteral("s3cretS3cretS3cret0042");
// The tests read and seed the preferences under this key, so it has to equal the one the client
// uses.
const QString clientIdKey = QStringLiteral("analytics.ga4ClientId");

// Everything the Qt message handler printed while a test ran.
QStringList printed;

// Has the signature of a QtMessageHandler. Type and context are dropped because the check is
// whether anything was printed at all.
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    printed.append(message);
}

} // namespace

class AnalyticsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestServer> m_server;
    // Qt Test runs all slots on one object, so this outlives a single test and init() has to empty
    // it.
    InMemoryPreferencesStore m_preferences;
    // 2026-01-01T00:00:00Z
    ManualClock m_clock;

    TestServer &server() { return *m_server; }

    QString endpoint() const { return m_server->baseUrl() + QStringLiteral("/mp/collect"); }

    // The defaults give a fully configured client; tests of missing settings pass empty strings.
    // Each call builds a new client, so an id kept between calls has to come from m_preferences.
    Ga4MeasurementProtocolClient client(QString url, QString id = measurementId, QString secret = apiSecret)
    {
        return Ga4MeasurementProtocolClient(m_preferences, m_clock, url, id, secret);
    }

    // The client id and event name of a recorded post.
    static std::pair<QString, QString> idAndName(const RecordedRequest &request)
    {
        // Looks at the first event only, so the post must hold at least one.
        const Json body = parseJson(request.body);
        return {jsonString(body, "client_id"), jsonString(jsonArray(body, "events").at(0), "name")};
    }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<TestServer>();
        // The usual answer is a 204 without a body; a test that needs another one registers its
        // own handler for the same route.
        server().on(QStringLiteral("POST"), QStringLiteral("/mp/collect"),
                    [](const httplib::Request &, httplib::Response &res) { res.status = 204; });
        m_preferences.values.clear();
        printed.clear();
    }

    void cleanup()
    {
        // Has to come before the server is destroyed, because idle connections in the shared pool
        // would hold up its shutdown.
        sharedNetworkAccessManager().clearConnectionCache();
        m_server.reset();
    }

    // The vendor's endpoint parses these exact bytes.
    void postsTheEventAsTheVendorExpects()
    {
        // The client is a temporary, which lives to the end of the full expression and so until
        // runTask has returned.
        const auto outcome = runTask(client(endpoint()).logEvent(QStringLiteral("app_open")));
        QVERIFY(outcome.finished);
        QCOMPARE(server().requestCount(), 1);

        const RecordedRequest request = server().lastRequest();
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.path, QStringLiteral("/mp/collect"));
        QCOMPARE(request.rawQuery, QByteArray("measurement_id=G-AB12CD34EF&api_secret=s3cretS3cretS3cret0042"));
        QCOMPARE(request.header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
        // These headers belong to calls to the app's own back-end and must not go to the analytics
        // endpoint.
        QVERIFY(!request.hasHeader("X-Client-Platform"));
        QVERIFY(!request.hasHeader("Authorization"));

        // The id has a random part, so it is read from the preferences and put into the expected
        // body. This also shows that the id posted is the id kept.
        const QString id = m_preferences.values.value(clientIdKey);
        QCOMPARE(request.body, QByteArray(R"({"client_id":")") + id.toUtf8()
                                   + QByteArray(R"(","events":[{"name":"app_open","params":{}}]})"));
    }

    // A cookie the collection endpoint sets must not follow the installation from event to
    // event: the events go out as from a plain client that keeps no cookies.
    void eventsKeepNoCookies()
    {
        server().on(QStringLiteral("POST"), QStringLiteral("/mp/collect"),
                    [](const httplib::Request &, httplib::Response &res) {
                        res.set_header("Set-Cookie", "visitor=tracked; Path=/");
                        res.status = 204;
                    });
        // The first post receives the cookie and the second is the earliest that could send it
        // back. Each has its own client, so a cookie jar shared between clients would be noticed
        // too.
        runTask(client(endpoint()).logEvent(QStringLiteral("app_open")));
        runTask(client(endpoint()).logEvent(QStringLiteral("sign_up")));
        QCOMPARE(server().requestCount(), 2);
        QVERIFY(!server().lastRequest().hasHeader("Cookie"));
    }

    // Microseconds since the epoch at creation, ".", a random positive integer.
    void clientIdHasTheDocumentedForm()
    {
        runTask(client(endpoint()).logEvent(QStringLiteral("app_open")));
        const QString id = m_preferences.values.value(clientIdKey);
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^([0-9]+)\\.([0-9]+)$")).match(id);
        QVERIFY2(match.hasMatch(), qPrintable(id));
        // The clock gives milliseconds, so the last three digits are zeros: 1767225600000 ms, the
        // start of 2026, becomes 1767225600000000.
        QCOMPARE(match.captured(1), QString::number(m_clock.now().toMSecsSinceEpoch() * 1000));
        // toULongLong gives 0 for a number that does not fit 64 bits, so this rejects overlong
        // values as well as zero.
        QVERIFY(match.captured(2).toULongLong() > 0);
        QVERIFY(!match.captured(2).startsWith(QLatin1Char('0')));
    }

    // Every later event, of this start or a later one, must be counted as the same installation.
    void clientIdIsCreatedOnceAndKept()
    {
        runTask(client(endpoint()).logEvent(QStringLiteral("app_open")));
        const QString first = m_preferences.values.value(clientIdKey);
        QVERIFY(!first.isEmpty());

        // After an hour, an id built anew would differ in its time part. init() does not set the
        // clock back, so a test that checks a time must compare with m_clock.now().
        m_clock.advance(3600 * 1000);
        runTask(client(endpoint()).logEvent(QStringLiteral("sign_up")));
        // A later start builds a new client over the same preferences.
        runTask(client(endpoint()).logEvent(QStringLiteral("create_store")));

        QCOMPARE(m_preferences.values.value(clientIdKey), first);
        const auto requests = server().requests();
        // Checked before the loop, which would otherwise pass on an empty list.
        QCOMPARE(int(requests.size()), 3);
        for (const RecordedRequest &request : requests)
            QCOMPARE(idAndName(request).first, first);
    }

    // An id already in the preferences goes out unchanged instead of being replaced by a generated
    // one.
    void storedClientIdIsUsedAsItIs()
    {
        m_preferences.values.insert(clientIdKey, QStringLiteral("1700000000000000.42"));
        runTask(client(endpoint()).logEvent(QStringLiteral("app_open")));
        QCOMPARE(idAndName(server().lastRequest()).first, QStringLiteral("1700000000000000.42"));
    }

    void bootstrapEvents_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("event");
        QTest::newRow("start-up") << QStringLiteral("bootstrap") << QStringLiteral("app_open");
        QTest::newRow("sign-in") << QStringLiteral("logSignUp") << QStringLiteral("sign_up");
        QTest::newRow("store created") << QStringLiteral("logStoreCreated") << QStringLiteral("create_store");
    }

    void bootstrapEvents()
    {
        QFETCH(QString, call);
        QFETCH(QString, event);
        const AnalyticsBootstrap analytics(client(endpoint()));
        if (call == QLatin1String("bootstrap")) {
            // Start-up waits for the hook only, never for the post.
            const auto outcome = startTask(analytics.bootstrap());
            // Checked as soon as startTask returns: a bootstrap that awaited the post would need
            // the event loop and still be pending.
            QVERIFY(outcome->finished);
            QVERIFY(!outcome->failed());
        } else if (call == QLatin1String("logSignUp")) {
            analytics.logSignUp();
        } else {
            analytics.logStoreCreated();
        }
        // The log calls return nothing to await, so the event loop is run until the post has been
        // counted.
        QTRY_COMPARE(server().requestCount(), 1);
        QCOMPARE(idAndName(server().lastRequest()).second, event);
    }

    void everySignInIsReported()
    {
        const AnalyticsBootstrap analytics(client(endpoint()));
        analytics.logSignUp();
        analytics.logSignUp();
        QTRY_COMPARE(server().requestCount(), 2);
        for (const RecordedRequest &request : server().requests())
            QCOMPARE(idAndName(request).second, QStringLiteral("sign_up"));
    }

    // A build without analytics settings must not post anywhere, nor keep an id.
    void nothingIsPostedWithoutSettings_data()
    {
        // Qt Test calls the data function before init(), when this test's server does not exist
        // yet. The row therefore holds a flag, and the test body asks for the URL.
        QTest::addColumn<bool>("withEndpoint");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("secret");
        QTest::newRow("no endpoint") << false << measurementId << apiSecret;
        QTest::newRow("no measurement id") << true << QString() << apiSecret;
        QTest::newRow("no API secret") << true << measurementId << QString();
        QTest::newRow("nothing set") << false << QString() << QString();
    }

    void nothingIsPostedWithoutSettings()
    {
        QFETCH(bool, withEndpoint);
        QFETCH(QString, id);
        QFETCH(QString, secret);
        const auto outcome = runTask(client(withEndpoint ? endpoint() : QString(), id, secret)
                                         .logEvent(QStringLiteral("app_open")));
        QVERIFY(outcome.finished);
        QVERIFY(!outcome.failed());
        // logEvent returns only once its post has been answered, so a post would be counted by now.
        QCOMPARE(server().requestCount(), 0);
        QVERIFY(!m_preferences.values.contains(clientIdKey));
    }

    // Analytics never disturbs the user: failures end quietly and print nothing, least of all
    // the API secret.
    void failuresAreSwallowedSilently_data()
    {
        QTest::addColumn<int>("code"); // 0: nobody listening
        QTest::newRow("no server") << 0;
        QTest::newRow("rejected") << 400;
        QTest::newRow("server error") << 500;
    }

    void failuresAreSwallowedSilently()
    {
        QFETCH(int, code);
        const QString url = endpoint();
        if (code == 0)
            server().stop();
        else
            server().on(QStringLiteral("POST"), QStringLiteral("/mp/collect"),
                        [code](const httplib::Request &, httplib::Response &res) { res.status = code; });

        // The recorder is removed again before the first check, because a failing QVERIFY returns
        // at once and would leave it installed for later tests.
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        const auto outcome = runTask(client(url).logEvent(QStringLiteral("app_open")));
        qInstallMessageHandler(previous);

        QVERIFY(outcome.finished);
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        QVERIFY2(printed.isEmpty(), qPrintable(printed.join(QLatin1Char('\n'))));
    }

    // The platform hooks do nothing on the desktop and must not hold up start-up or the shell.
    void desktopHooksCompleteAtOnce()
    {
        const auto analytics = startTask(FirebaseAnalyticsBootstrap::bootstrap());
        // No event loop has run since startTask, so a hook that waited for anything would be
        // unfinished here.
        QVERIFY(analytics->finished);
        QVERIFY(!analytics->failed());
        const auto notifications = startTask(NotificationsBootstrap::maybeRequestPermission());
        QVERIFY(notifications->finished);
        QVERIFY(!notifications->failed());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
TESSALY_GUILESS_TEST(AnalyticsTest)
#include "test_analytics.moc"
