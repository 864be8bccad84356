#include "core/api/api_client.h"
#include "core/api/json.h"
#include "core/api/network_error.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <mutex>

Q_DECLARE_METATYPE(AuthStatus)
Q_DECLARE_METATYPE(AuthController::CodeRefusal)

namespace {

// A controller on the test server with a keyring double.
struct AuthControllerFixture {
    TestServer server;
    InMemorySecureStore store;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    ApiClient api{createResilientClient({}, clock), server.baseUrl()};
    AuthController auth{AuthRepository(api), store};

    // Signs in through the saved tokens, with a profile that answers.
    void signIn(const QString &access = QStringLiteral("old"), const QString &refresh = QStringLiteral("r1"))
    {
        store.values[AuthController::accessTokenKey] = access;
        store.values[AuthController::refreshTokenKey] = refresh;
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in","name":null})");
        runTask(auth.bootstrap());
        server.clearRequests();
    }

    // GET /thing with the token the controller hands over.
    QCoro::Task<Json> thing()
    {
        const ApiClient client = api;
        return auth.authorizedRequest([client](QString token) { return client.get(QStringLiteral("/thing"), token); });
    }

    int countOf(const QString &path) const
    {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == path;
        return n;
    }
};

void authReply(httplib::Response &res, int status, const char *json)
{
    res.status = status;
    res.set_content(json, "application/json");
}

// Turns on the log of how sessions end, which tests keep quiet, for one test.
struct SessionLogOn {
    SessionLogOn() { QLoggingCategory::setFilterRules(QStringLiteral("tessaly.core.session.warning=true")); }
    ~SessionLogOn() { QLoggingCategory::setFilterRules(QString::fromLatin1(TestMain::logRules)); }
    SessionLogOn(const SessionLogOn &) = delete;
    SessionLogOn &operator=(const SessionLogOn &) = delete;
};

} // namespace

class AuthControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One table for the refresh-and-retry rules: what the first call, the refresh and the retry
    // answer, and what the caller and the session see.
    void authorizedRequest_data()
    {
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<int>("refreshStatus"); // 0: not expected
        QTest::addColumn<int>("retryStatus");   // 0: not expected
        QTest::addColumn<int>("raisedStatus");  // 0: success
        QTest::addColumn<bool>("signedOut");
        QTest::addColumn<QString>("heldAccessToken");

        QTest::newRow("200") << 200 << 0 << 0 << 0 << false << "old";
        QTest::newRow("401, refresh, 200") << 401 << 200 << 200 << 0 << false << "new";
        QTest::newRow("refresh refused") << 401 << 401 << 0 << 401 << true << "";
        QTest::newRow("refresh fails on the server") << 401 << 500 << 0 << 500 << false << "old";
        QTest::newRow("401, refresh, 401") << 401 << 200 << 401 << 401 << true << "";
        // Signing out on a validation error would throw away the work on screen.
        QTest::newRow("401, refresh, 422") << 401 << 200 << 422 << 422 << false << "new";
        QTest::newRow("403 unchanged") << 403 << 0 << 0 << 403 << false << "old";
    }

    void authorizedRequest()
    {
        QFETCH(int, firstStatus);
        QFETCH(int, refreshStatus);
        QFETCH(int, retryStatus);
        QFETCH(int, raisedStatus);
        QFETCH(bool, signedOut);
        QFETCH(QString, heldAccessToken);

        AuthControllerFixture f;
        f.signIn();
        f.server.on("GET", "/thing", [=](const httplib::Request &req, httplib::Response &res) {
            const bool retried = req.get_header_value("Authorization") == "Bearer new";
            const int status = retried ? retryStatus : firstStatus;
            authReply(res, status, status == 200 ? R"({"ok":true})" : R"({"message":"status says no"})");
        });
        f.server.on("POST", "/auth/refresh", [=](const httplib::Request &, httplib::Response &res) {
            authReply(res, refreshStatus, refreshStatus == 200 ? R"({"accessToken":"new"})" : R"({"message":"refresh says no"})");
        });
        QSignalSpy changed(&f.auth, &AuthController::changed);

        const auto outcome = runTask(f.thing());

        if (raisedStatus == 0) {
            QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
            QVERIFY(*outcome.value == Json({{"ok", true}}));
        } else {
            const auto error = outcome.errorAs<ApiException>();
            QVERIFY2(error.has_value(), qPrintable(outcome.errorText()));
            QCOMPARE(error->statusCode(), raisedStatus);
        }
        QCOMPARE(f.countOf("/auth/refresh"), refreshStatus ? 1 : 0);
        QCOMPARE(f.countOf("/thing"), retryStatus ? 2 : 1);
        QCOMPARE(f.auth.status() == AuthStatus::Unauthenticated, signedOut);
        QCOMPARE(f.auth.accessToken().value_or(QString()), heldAccessToken);
        // Signed out by the back-end's refusal: the sign-in page says why the user is there.
        QCOMPARE(f.auth.errorMessage().value_or(QString()), signedOut ? AuthController::sessionEndedText : QString());
        if (signedOut) {
            QVERIFY(f.store.values.isEmpty());
            QVERIFY(!f.auth.refreshToken());
        } else {
            // The stored access token follows the held one; the refresh token never changes.
            QCOMPARE(f.store.values.value(AuthController::accessTokenKey), heldAccessToken);
            QCOMPARE(f.store.values.value(AuthController::refreshTokenKey), QStringLiteral("r1"));
            QCOMPARE(changed.count(), 0); // a refresh notifies nobody
        }
    }

    // A session the back-end refuses ends with the reason on the sign-in page, which also says
    // whether the bill being made is kept as a draft: asked while the session is still known, so
    // its drafts can be found. The back-end, which refused the session, is not asked to end it.
    void faultSignOutSaysWhy_data()
    {
        QTest::addColumn<int>("refreshStatus");
        QTest::addColumn<bool>("draftKept");
        QTest::addColumn<QString>("shown");
        QTest::newRow("refresh refused, draft kept") << 401 << true << AuthController::sessionEndedDraftKeptText;
        QTest::newRow("refresh refused, no draft") << 401 << false << AuthController::sessionEndedText;
        QTest::newRow("refused after a refresh, draft kept") << 200 << true << AuthController::sessionEndedDraftKeptText;
    }
    void faultSignOutSaysWhy()
    {
        QFETCH(int, refreshStatus);
        QFETCH(bool, draftKept);
        QFETCH(QString, shown);
        AuthControllerFixture f;
        f.signIn();
        f.server.onJson("GET", "/thing", 401, R"({"message":"expired"})");
        f.server.onJson("POST", "/auth/refresh", refreshStatus,
                        refreshStatus == 200 ? R"({"accessToken":"new"})" : R"({"message":"revoked"})");
        QStringList askedFor;
        f.auth.setKeptDraftCheck([&askedFor, draftKept](const AuthController &auth) {
            askedFor.append(auth.accountId());
            return draftKept;
        });

        QVERIFY(runTask(f.thing()).failed());
        QCOMPARE(f.auth.status(), AuthStatus::Unauthenticated);
        QCOMPARE(f.auth.errorMessage().value_or(QString()), shown);
        QCOMPARE(askedFor, QStringList{QStringLiteral("usr_1")});
        QCOMPARE(f.countOf("/auth/logout"), 0);
        QVERIFY(f.auth.accountId().isEmpty());
    }

    // The user's sign-out asks the back-end to end the session, with the refresh token in the
    // body as a refresh sends it and the access token as usual (renewed once when it has expired),
    // and signs out here at once, whatever the back-end answers or however long it takes to. A
    // session the back-end did not end leaves a line in the log. One it could not take (no reply,
    // a server fault) keeps its refresh token in the credential store, to be asked again, and the
    // user is told; a refusal for good (the request or the route refused) is not asked again.
    void userSignOutEndsTheSessionOnTheServer_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("sent"); // each sign-out request: bearer token | body
        QTest::addColumn<bool>("logged");
        QTest::addColumn<bool>("kept");
        const QString first = QStringLiteral(R"(old|{"refreshToken":"r1"})");
        QTest::newRow("ended") << "204" << QStringList{first} << false << false;
        QTest::newRow("server fails") << "500" << QStringList{first} << true << true;
        QTest::newRow("server unavailable") << "503" << QStringList{first} << true << true;
        QTest::newRow("body refused") << "400" << QStringList{first} << true << false;
        QTest::newRow("older back-end without the route") << "404" << QStringList{first} << true << false;
        QTest::newRow("server gone") << "gone" << QStringList{} << true << true;
        QTest::newRow("no answer") << "held" << QStringList{first} << true << true;
        QTest::newRow("access token expired")
            << "expired" << QStringList{first, QStringLiteral(R"(a2|{"refreshToken":"r2"})")} << false << false;
    }
    void userSignOutEndsTheSessionOnTheServer()
    {
        QFETCH(QString, server);
        QFETCH(QStringList, sent);
        QFETCH(bool, logged);
        QFETCH(bool, kept);
        SessionLogOn sessionLog;
        if (logged)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^Signed out here; the server did not end the session:")));
        AuthControllerFixture f;
        f.signIn();
        ServerGate gate;
        std::mutex sentMutex;
        QStringList received;
        f.server.on("POST", "/auth/logout", [&](const httplib::Request &req, httplib::Response &res) {
            const std::string bearer = req.get_header_value("Authorization");
            {
                std::lock_guard lock(sentMutex);
                received.append(QString::fromStdString(bearer.substr(7) + "|" + req.body));
            }
            if (server == "held")
                gate.wait();
            if (server == "expired" && bearer == "Bearer old")
                authReply(res, 401, R"({"message":"expired"})");
            else if (server == "404")
                authReply(res, 404, R"({"message":"Not found"})");
            else if (server == "400")
                authReply(res, 400, R"({"message":"refreshToken is required"})");
            else if (server == "503")
                authReply(res, 503, R"({"message":"Service unavailable"})");
            else
                res.status = server == "500" ? 500 : 204;
        });
        f.server.onJson("POST", "/auth/refresh", 200, R"({"accessToken":"a2","refreshToken":"r2"})");
        if (server == "gone")
            f.server.stop();

        auto outcome = startTask(f.auth.logout());
        // Signed out here before the back-end has answered.
        QCOMPARE(f.auth.status(), AuthStatus::Unauthenticated);
        QVERIFY(!f.auth.accessToken());
        if (server == "held") {
            QTRY_COMPARE(gate.waiting(), 1);
            f.clock->advance(AuthRepository::signOutDeadlineMs - 1);
            QVERIFY(!outcome->finished);
            f.clock->advance(1);
        }
        QTRY_VERIFY(outcome->finished);
        gate.open();
        QVERIFY2(!outcome->failed(), qPrintable(outcome->errorText()));
        // Only the refresh token, and only while the session is still open on the server.
        QMap<QString, QString> stored;
        if (kept)
            stored[PendingSignOuts::storeKey] = QStringLiteral(R"(["r1"])");
        QTRY_COMPARE(f.store.values, stored);
        QCOMPARE(f.auth.status(), AuthStatus::Unauthenticated);
        QCOMPARE(f.auth.signOutWarning().value_or(QString()), kept ? AuthController::signOutPendingText : QString());
        // Only a refused access token is worth renewing to end the session.
        QCOMPARE(f.countOf("/auth/refresh"), server == "expired" ? 1 : 0);
        std::lock_guard lock(sentMutex);
        QCOMPARE(received, sent);
    }

    // A session the back-end could not end is asked again, by its refresh token alone (the access
    // token of the next session never names it), at the next start, signed in or not, and at the
    // next sign-in, until the back-end takes it: ended, or its refresh token refused for good.
    void unendedSessionIsAskedAgain_data()
    {
        QTest::addColumn<QString>("when"); // "start", "start signed in", "sign-in"
        QTest::addColumn<int>("answer");   // the back-end's answer to the request asked again
        QTest::addColumn<bool>("kept");

        QTest::newRow("at start, ended") << "start" << 204 << false;
        QTest::newRow("at a signed-in start, ended") << "start signed in" << 204 << false;
        QTest::newRow("at sign-in, ended") << "sign-in" << 204 << false;
        QTest::newRow("at start, still unavailable") << "start" << 503 << true;
        QTest::newRow("at sign-in, still unavailable") << "sign-in" << 503 << true;
        QTest::newRow("at sign-in, refresh token refused") << "sign-in" << 401 << false;
    }
    void unendedSessionIsAskedAgain()
    {
        QFETCH(QString, when);
        QFETCH(int, answer);
        QFETCH(bool, kept);
        AuthControllerFixture f;
        f.signIn();
        std::atomic<int> status{503};
        f.server.on("POST", "/auth/logout", [&status](const httplib::Request &, httplib::Response &res) {
            if (status == 204)
                res.status = 204;
            else
                authReply(res, status, R"({"message":"says no"})");
        });
        f.server.onJson("POST", "/auth/refresh", 401, R"({"message":"Session expired. Please sign in again."})");
        f.server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        f.server.onJson("POST", "/auth/otp/request", 200, R"({"message":"sent"})");
        f.server.onJson("POST", "/auth/otp/verify", 200,
                        R"({"accessToken":"a2","refreshToken":"r2","user":{"id":"usr_1","email":"a@shop.in"}})");
        const QString keptR1 = QStringLiteral(R"(["r1"])");

        runTask(f.auth.logout());
        QTRY_COMPARE(f.store.values.value(PendingSignOuts::storeKey), keptR1);
        QCOMPARE(f.auth.signOutWarning().value_or(QString()), AuthController::signOutPendingText);
        QCOMPARE(f.countOf("/auth/logout"), 1);

        status = answer;
        f.server.clearRequests();
        // A new start: another controller on the same credential store.
        std::unique_ptr<AuthController> restarted;
        if (when == "sign-in") {
            runTask(f.auth.requestOtp(QStringLiteral("a@shop.in")));
            runTask(f.auth.verifyOtp(QStringLiteral("123456")));
            QCOMPARE(f.auth.status(), AuthStatus::Authenticated);
            QVERIFY(!f.auth.signOutWarning());
        } else {
            if (when == "start signed in") {
                f.store.values[AuthController::accessTokenKey] = QStringLiteral("a2");
                f.store.values[AuthController::refreshTokenKey] = QStringLiteral("r2");
            }
            restarted = std::make_unique<AuthController>(AuthRepository(f.api), f.store);
            runTask(restarted->bootstrap());
        }
        QTRY_COMPARE(f.countOf("/auth/logout"), 1);
        QTRY_COMPARE(f.store.values.value(PendingSignOuts::storeKey), kept ? keptR1 : QString());
        QCOMPARE(f.store.values.contains(PendingSignOuts::storeKey), kept);
        for (const auto &request : f.server.requests()) {
            if (request.path != QStringLiteral("/auth/logout"))
                continue;
            QCOMPARE(request.header("Authorization"), QByteArray());
            QCOMPARE(request.body, QByteArray(R"({"refreshToken":"r1"})"));
        }
        // Without an access token, the back-end may ask for one: the refresh token's refusal ends it.
        QCOMPARE(f.countOf("/auth/refresh"), answer == 401 ? 1 : 0);
        // The session signed in meanwhile is not touched.
        if (when != "start")
            QCOMPARE(f.store.values.value(AuthController::refreshTokenKey), QStringLiteral("r2"));
    }

    // Sessions kept from an earlier run stay with those kept in this one, oldest first, up to the
    // bound, so the list asked again at each start never grows without end.
    void keptSessionsAreBounded_data()
    {
        QTest::addColumn<int>("earlier"); // kept by an earlier run, not read yet
        QTest::addColumn<int>("now");     // sign-outs of this run the back-end could not take
        QTest::newRow("one of each") << 1 << 1;
        QTest::newRow("past the bound") << 10 << 10;
    }
    void keptSessionsAreBounded()
    {
        QFETCH(int, earlier);
        QFETCH(int, now);
        AuthControllerFixture f;
        f.server.onJson("POST", "/auth/logout", 503, R"({"message":"Service unavailable"})");
        QStringList all;
        for (int i = 0; i < earlier + now; ++i)
            all << QStringLiteral("r%1").arg(i);
        Json saved = Json::array();
        for (int i = 0; i < earlier; ++i)
            saved.push_back(toJson(all.at(i)));
        f.store.values[PendingSignOuts::storeKey] = QString::fromUtf8(serializeJson(saved));

        PendingSignOuts pending(AuthRepository(f.api), f.store);
        for (int i = earlier; i < earlier + now; ++i)
            QCOMPARE(runTask(pending.end(std::nullopt, all.at(i))).value, std::optional<bool>(false));

        Json expected = Json::array();
        for (const QString &token : all.mid(qMax(0, all.size() - PendingSignOuts::capacity)))
            expected.push_back(toJson(token));
        QTRY_COMPARE(f.store.values.value(PendingSignOuts::storeKey), QString::fromUtf8(serializeJson(expected)));
    }

    // A restored sign-in knows whose it is before its profile has loaded (the drafts of the
    // bills are kept by it); the profile's id wins and is kept for the next start; signing out
    // forgets it.
    void accountIdComesWithTheTokens()
    {
        AuthControllerFixture f;
        f.store.values[AuthController::accessTokenKey] = QStringLiteral("a");
        f.store.values[AuthController::refreshTokenKey] = QStringLiteral("r");
        f.store.values[AuthController::accountIdKey] = QStringLiteral("usr_1");
        ServerGate gate;
        f.server.on("GET", "/auth/me", [&gate](const httplib::Request &, httplib::Response &res) {
            gate.wait();
            authReply(res, 200, R"({"id":"usr_2","email":"a@shop.in"})");
        });
        auto outcome = startTask(f.auth.bootstrap());
        QTRY_COMPARE(gate.waiting(), 1);
        QCOMPARE(f.auth.status(), AuthStatus::Authenticated);
        QCOMPARE(f.auth.accountId(), QStringLiteral("usr_1"));
        gate.open();
        QTRY_VERIFY(outcome->finished);
        QCOMPARE(f.auth.accountId(), QStringLiteral("usr_2"));
        QCOMPARE(f.store.values.value(AuthController::accountIdKey), QStringLiteral("usr_2"));

        runTask(f.auth.logout());
        QVERIFY(f.auth.accountId().isEmpty());
        QVERIFY(!f.store.values.contains(AuthController::accountIdKey));
    }

    // A rotated refresh token replaces the one sent, in memory and in the store.
    void aRotatedRefreshTokenIsKept()
    {
        AuthControllerFixture f;
        f.signIn();
        f.server.on("GET", "/thing", [](const httplib::Request &req, httplib::Response &res) {
            const bool fresh = req.get_header_value("Authorization") == "Bearer new";
            authReply(res, fresh ? 200 : 401, fresh ? R"({"ok":true})" : R"({"message":"expired"})");
        });
        f.server.onJson("POST", "/auth/refresh", 200, R"({"accessToken":"new","refreshToken":"r2"})");
        const auto outcome = runTask(f.thing());
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        QCOMPARE(f.auth.refreshToken().value_or(QString()), QStringLiteral("r2"));
        QCOMPARE(f.store.values.value(AuthController::refreshTokenKey), QStringLiteral("r2"));
        QCOMPARE(f.store.values.value(AuthController::accessTokenKey), QStringLiteral("new"));
    }

    void transportErrorIsRaisedUnchanged()
    {
        AuthControllerFixture f;
        f.signIn();
        f.server.stop();
        const auto outcome = runTask(f.thing());
        QVERIFY(outcome.errorAs<NetworkError>().has_value());
        QCOMPARE(f.auth.status(), AuthStatus::Authenticated);
    }

    void refreshUnreachableKeepsSession()
    {
        AuthControllerFixture f;
        f.signIn();
        f.server.onJson("GET", "/thing", 401, R"({"message":"expired"})");
        // The refresh goes to a server that is gone.
        TestServer gone;
        const int deadPort = gone.port();
        gone.stop();
        AuthController auth(AuthRepository(ApiClient(createResilientClient(), QStringLiteral("http://127.0.0.1:%1").arg(deadPort))), f.store);
        runTask(auth.bootstrap());
        const ApiClient client = f.api;
        const auto outcome = runTask(auth.authorizedRequest([client](QString token) { return client.get(QStringLiteral("/thing"), token); }));
        QVERIFY(outcome.errorAs<NetworkError>().has_value());
        QCOMPARE(auth.status(), AuthStatus::Authenticated);
        QCOMPARE(f.store.values.value(AuthController::refreshTokenKey), QStringLiteral("r1"));
    }

    void signedOutCallFails()
    {
        AuthControllerFixture f;
        const auto outcome = runTask(f.thing());
        const auto error = outcome.errorAs<StateError>();
        QVERIFY(error.has_value());
        QCOMPARE(error->message(), QStringLiteral("authorizedRequest called while not authenticated."));
        QCOMPARE(f.server.requestCount(), 0);
    }

    // A call that started with one store's tokens never refreshes or retries with another's:
    // after an exchange its 401 reaches the caller unchanged and the new pair stays.
    void unauthorizedAfterStoreExchangeIsNotRetried_data()
    {
        QTest::addColumn<bool>("refreshHeld"); // the exchange lands while the refresh is out
        QTest::newRow("401 after the exchange") << false;
        QTest::newRow("refresh answers after the exchange") << true;
    }

    void unauthorizedAfterStoreExchangeIsNotRetried()
    {
        QFETCH(bool, refreshHeld);
        AuthControllerFixture f;
        f.signIn();
        ServerGate thingGate;
        ServerGate refreshGate;
        f.server.on("GET", "/thing", [&](const httplib::Request &, httplib::Response &res) {
            thingGate.wait();
            authReply(res, 401, R"({"message":"token of store A expired"})");
        });
        f.server.on("POST", "/auth/refresh", [&](const httplib::Request &, httplib::Response &res) {
            refreshGate.wait();
            authReply(res, 200, R"({"accessToken":"refreshed-A"})");
        });
        f.server.onJson("POST", "/auth/select-organization", 200, R"({"accessToken":"B","refreshToken":"rB"})");

        auto outcome = startTask(f.thing());
        if (refreshHeld) {
            thingGate.open();
            QTRY_COMPARE(refreshGate.waiting(), 1);
        } else {
            QTRY_COMPARE(thingGate.waiting(), 1);
        }
        QVERIFY(!runTask(f.auth.selectOrganization(QStringLiteral("org_b"))).failed());
        thingGate.open();
        refreshGate.open();
        QTRY_VERIFY(outcome->finished);

        const auto error = outcome.get()->errorAs<ApiException>();
        QVERIFY(error.has_value());
        QCOMPARE(error->statusCode(), 401);
        QCOMPARE(f.countOf("/thing"), 1);
        QCOMPARE(f.countOf("/auth/refresh"), refreshHeld ? 1 : 0);
        QCOMPARE(f.auth.status(), AuthStatus::Authenticated);
        QCOMPARE(f.auth.accessToken(), QStringLiteral("B"));
        QCOMPARE(f.store.values.value(AuthController::accessTokenKey), QStringLiteral("B"));
        QCOMPARE(f.store.values.value(AuthController::refreshTokenKey), QStringLiteral("rB"));
    }

    // A refresh that finishes after sign-out stores nothing and does not revive the session.
    void lateRefreshAfterLogout()
    {
        AuthControllerFixture f;
        f.signIn();
        ServerGate gate;
        f.server.onJson("GET", "/thing", 401, R"({"message":"expired"})");
        f.server.on("POST", "/auth/refresh", [&](const httplib::Request &, httplib::Response &res) {
            gate.wait();
            authReply(res, 200, R"({"accessToken":"late"})");
        });
        auto outcome = startTask(f.thing());
        QTRY_COMPARE(gate.waiting(), 1);
        runTask(f.auth.logout());
        gate.open();
        QTRY_VERIFY(outcome->finished);
        QVERIFY(outcome->failed());
        QCOMPARE(f.auth.status(), AuthStatus::Unauthenticated);
        QVERIFY(!f.auth.accessToken());
        QVERIFY(f.store.values.isEmpty());
        QCOMPARE(f.countOf("/thing"), 1);
    }

    void bootstrap_data()
    {
        QTest::addColumn<QString>("access");  // empty: not saved
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<bool>("refreshAccepted");
        QTest::addColumn<AuthStatus>("status");
        QTest::addColumn<bool>("hasUser");

        QTest::newRow("no tokens") << "" << "" << true << AuthStatus::Unauthenticated << false;
        QTest::newRow("access token only") << "a" << "" << true << AuthStatus::Unauthenticated << false;
        QTest::newRow("both, profile answers") << "a" << "r" << true << AuthStatus::Authenticated << true;
        QTest::newRow("both, refresh revoked") << "expired" << "r" << false << AuthStatus::Unauthenticated << false;
    }

    void bootstrap()
    {
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        QFETCH(bool, refreshAccepted);
        QFETCH(AuthStatus, status);
        QFETCH(bool, hasUser);

        AuthControllerFixture f;
        if (!access.isEmpty())
            f.store.values[AuthController::accessTokenKey] = access;
        if (!refresh.isEmpty())
            f.store.values[AuthController::refreshTokenKey] = refresh;
        f.server.on("GET", "/auth/me", [](const httplib::Request &req, httplib::Response &res) {
            if (req.get_header_value("Authorization") == "Bearer expired")
                authReply(res, 401, R"({"message":"expired"})");
            else
                authReply(res, 200, R"({"id":"usr_1","email":"a@shop.in"})");
        });
        f.server.on("POST", "/auth/refresh", [=](const httplib::Request &, httplib::Response &res) {
            if (refreshAccepted)
                authReply(res, 200, R"({"accessToken":"fresh"})");
            else
                authReply(res, 401, R"({"message":"revoked"})");
        });
        QList<AuthStatus> seen;
        connect(&f.auth, &AuthController::changed, &f.auth, [&] { seen.append(f.auth.status()); });

        runTask(f.auth.bootstrap());
        QTRY_COMPARE(f.auth.status(), status);
        QCOMPARE(f.auth.user().has_value(), hasUser);
        QVERIFY(!seen.isEmpty());
        if (status == AuthStatus::Unauthenticated && !refresh.isEmpty()) {
            // Shown signed in first (the store gate), then signed out by the refused refresh.
            QCOMPARE(seen.first(), AuthStatus::Authenticated);
            QVERIFY(f.store.values.isEmpty());
        }
        if (hasUser)
            QCOMPARE(f.auth.user()->email, QStringLiteral("a@shop.in"));
    }

    // The code steps: nothing happens before a code was requested; a wrong code keeps the step
    // with the back-end's message; a network failure says the server could not be reached.
    void codeSteps()
    {
        AuthControllerFixture f;
        runTask(f.auth.bootstrap());
        QSignalSpy changed(&f.auth, &AuthController::changed);
        runTask(f.auth.verifyOtp(QStringLiteral("123456")));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(f.server.requestCount(), 0);

        f.server.onJson("POST", "/auth/otp/request", 200, R"({"message":"sent"})");
        runTask(f.auth.requestOtp(QStringLiteral("a@shop.in")));
        QCOMPARE(f.auth.status(), AuthStatus::OtpSent);
        QCOMPARE(f.auth.pendingEmail(), std::optional<QString>(QStringLiteral("a@shop.in")));
        QCOMPARE(f.server.lastRequest().body, QByteArray(R"({"email":"a@shop.in"})"));

        f.server.onJson("POST", "/auth/otp/verify", 400, R"({"message":"Invalid or expired code"})");
        runTask(f.auth.verifyOtp(QStringLiteral("000000")));
        QCOMPARE(f.auth.status(), AuthStatus::OtpSent);
        QCOMPARE(f.auth.errorMessage(), std::optional<QString>(QStringLiteral("Invalid or expired code")));
        QVERIFY(!f.auth.isLoading());
        QCOMPARE(f.server.lastRequest().body, QByteArray(R"({"email":"a@shop.in","code":"000000"})"));

        f.server.onJson("POST", "/auth/otp/verify", 200,
                        R"({"accessToken":"A","refreshToken":"R","user":{"id":"usr_9","email":"a@shop.in","name":"Asha"}})");
        int signedIn = 0;
        f.auth.setSignedInHook([&] { ++signedIn; });
        runTask(f.auth.verifyOtp(QStringLiteral("123456")));
        QCOMPARE(f.auth.status(), AuthStatus::Authenticated);
        QCOMPARE(f.auth.user()->id, QStringLiteral("usr_9"));
        QVERIFY(!f.auth.errorMessage());
        QCOMPARE(f.store.values.value(AuthController::accessTokenKey), QStringLiteral("A"));
        QCOMPARE(f.store.values.value(AuthController::refreshTokenKey), QStringLiteral("R"));
        QCOMPARE(f.store.values.value(AuthController::accountIdKey), QStringLiteral("usr_9"));
        QCOMPARE(signedIn, 1);

        f.server.stop();
        runTask(f.auth.logout());
        runTask(f.auth.requestOtp(QStringLiteral("b@shop.in")));
        QVERIFY(f.auth.errorMessage()->startsWith(QStringLiteral("Could not reach the server: ")));
        QCOMPARE(f.auth.status(), AuthStatus::Unauthenticated);
    }

    // What a refused code says of the next try: after a wrong code another goes out; after too
    // many, nothing is sent until a new code has been; a failure that is no answer about the code
    // (a server fault) refuses nothing.
    void codeRefusal_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<AuthController::CodeRefusal>("refusal");
        QTest::newRow("wrong code") << 400 << AuthController::CodeRefusal::WrongCode;
        QTest::newRow("too many wrong codes") << 429 << AuthController::CodeRefusal::TooManyTries;
        QTest::newRow("server unavailable") << 503 << AuthController::CodeRefusal::None;
    }
    void codeRefusal()
    {
        QFETCH(int, status);
        QFETCH(AuthController::CodeRefusal, refusal);
        AuthControllerFixture f;
        runTask(f.auth.bootstrap());
        f.server.onJson("POST", "/auth/otp/request", 200, R"({"message":"sent"})");
        runTask(f.auth.requestOtp(QStringLiteral("a@shop.in")));
        f.server.onJson("POST", "/auth/otp/verify", status, R"({"message":"says no"})");
        runTask(f.auth.verifyOtp(QStringLiteral("000000")));
        QCOMPARE(f.auth.codeRefusal(), refusal);
        QCOMPARE(f.auth.errorMessage(), std::optional<QString>(QStringLiteral("says no")));

        const bool spent = refusal == AuthController::CodeRefusal::TooManyTries;
        QSignalSpy changed(&f.auth, &AuthController::changed);
        runTask(f.auth.verifyOtp(QStringLiteral("123456")));
        QCOMPARE(f.countOf("/auth/otp/verify"), spent ? 1 : 2);
        QCOMPARE(changed.isEmpty(), spent);
        if (!spent)
            return;
        // A new code may be tried.
        runTask(f.auth.requestOtp(QStringLiteral("a@shop.in")));
        QCOMPARE(f.auth.codeRefusal(), AuthController::CodeRefusal::None);
        runTask(f.auth.verifyOtp(QStringLiteral("123456")));
        QCOMPARE(f.countOf("/auth/otp/verify"), 2);
    }

    // Signing out tells the listeners (the gate, which closes every route of the session) before
    // the keyring, which can take seconds, has removed the tokens; a keyring that refuses is
    // reported in a second notification.
    void logoutNotifiesBeforeTheKeyring_data()
    {
        QTest::addColumn<bool>("keyringRefuses");
        QTest::newRow("tokens removed") << false;
        QTest::newRow("keyring refuses") << true;
    }
    void logoutNotifiesBeforeTheKeyring()
    {
        QFETCH(bool, keyringRefuses);
        AuthControllerFixture f;
        f.signIn();
        f.store.failWrites = keyringRefuses;
        QList<bool> savedAtNotice;
        connect(&f.auth, &AuthController::changed, &f.auth, [&] {
            savedAtNotice.append(f.store.values.contains(AuthController::accessTokenKey));
        });
        auto outcome = startTask(f.auth.logout());
        QCOMPARE(savedAtNotice, QList<bool>{true});
        QCOMPARE(f.auth.status(), AuthStatus::Unauthenticated);
        QVERIFY(!f.auth.accessToken());
        QTRY_VERIFY(outcome->finished);
        QCOMPARE(f.store.values.contains(AuthController::accessTokenKey), keyringRefuses);
        QCOMPARE(savedAtNotice.size(), keyringRefuses ? 2 : 1);
        QCOMPARE(f.auth.storageWarning().has_value(), keyringRefuses);
    }

    // A verify reply of the wrong shape is a failure, shown like a transport failure.
    void malformedSignInReply()
    {
        AuthControllerFixture f;
        runTask(f.auth.bootstrap());
        f.server.onJson("POST", "/auth/otp/request", 200, "{}");
        runTask(f.auth.requestOtp(QStringLiteral("a@shop.in")));
        f.server.onJson("POST", "/auth/otp/verify", 200, R"({"accessToken":"A","refreshToken":"R","user":{"id":7,"email":"a@shop.in"}})");
        runTask(f.auth.verifyOtp(QStringLiteral("123456")));
        QCOMPARE(f.auth.status(), AuthStatus::OtpSent);
        QVERIFY(f.auth.errorMessage()->startsWith(QStringLiteral("Could not reach the server: ")));
        QVERIFY(f.store.values.isEmpty());
    }

    // No keyring: signed in for this run, told so, and nothing written anywhere.
    void keyringRefusesTokens()
    {
        AuthControllerFixture f;
        runTask(f.auth.bootstrap());
        f.store.failWrites = true;
        f.server.onJson("POST", "/auth/otp/request", 200, "{}");
        f.server.onJson("POST", "/auth/otp/verify", 200, R"({"accessToken":"A","refreshToken":"R","user":{"id":"u","email":"a@shop.in"}})");
        runTask(f.auth.requestOtp(QStringLiteral("a@shop.in")));
        runTask(f.auth.verifyOtp(QStringLiteral("123456")));
        QCOMPARE(f.auth.status(), AuthStatus::Authenticated);
        QVERIFY(f.auth.storageWarning().has_value());
        QVERIFY(f.store.values.isEmpty());
    }

    void storeSelectionReplacesBothTokens()
    {
        AuthControllerFixture f;
        f.signIn();
        f.server.onJson("POST", "/auth/select-organization", 200, R"({"accessToken":"S","refreshToken":"SR"})");
        QSignalSpy changed(&f.auth, &AuthController::changed);
        const auto outcome = runTask(f.auth.selectOrganization(QStringLiteral("org_1")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        QCOMPARE(f.server.lastRequest().body, QByteArray(R"({"organizationId":"org_1"})"));
        QCOMPARE(f.server.lastRequest().header("Authorization"), QByteArray("Bearer old"));
        QCOMPARE(f.auth.accessToken(), std::optional<QString>(QStringLiteral("S")));
        QCOMPARE(f.store.values.value(AuthController::refreshTokenKey), QStringLiteral("SR"));
        QCOMPARE(changed.count(), 1);
    }
};

TESSALY_GUILESS_TEST(AuthControllerTest)
#include "test_auth_controller.moc"
