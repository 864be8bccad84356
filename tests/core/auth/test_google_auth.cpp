#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "core/auth/google_auth_service.h"
#include "platform/auth/browser_sign_in.h"
#include "support/in_memory_secure_store.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

namespace {

// Answers the sign-in with a fixed redirect, or fails as the real component does.
class FakeBrowserSignIn : public BrowserSignIn {
public:
    QCoro::Task<QUrl> authenticate(QUrl url, QUrl callback, QString state) override
    {
        opened = url;
        callbackSeen = callback;
        stateSeen = state;
        if (!redirect)
            throw BrowserSignInError(QStringLiteral("timed out"));
        co_return *redirect;
    }

    std::optional<QUrl> redirect;
    QUrl opened;
    QUrl callbackSeen;
    QString stateSeen;
};

GoogleAuthConfig testConfig()
{
    return {QStringLiteral("https://idp.example/o/oauth2/v2/auth"),
            QStringLiteral("123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.example"),
            {QStringLiteral("openid"), QStringLiteral("https://idp.example/auth/userinfo.email"),
             QStringLiteral("https://idp.example/auth/userinfo.profile")},
            52173};
}

} // namespace

class GoogleAuthTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void verifierAndChallenge()
    {
        const QRegularExpression base64Url(QStringLiteral("^[A-Za-z0-9_-]+$"));
        const QString a = GoogleAuthService::generateCodeVerifier();
        const QString b = GoogleAuthService::generateCodeVerifier();
        QCOMPARE(a.size(), 86);
        QVERIFY(base64Url.match(a).hasMatch());
        QVERIFY(a != b); // fresh for every sign-in
        const QString challenge = GoogleAuthService::codeChallengeFor(a);
        QCOMPARE(challenge.size(), 43);
        QVERIFY(base64Url.match(challenge).hasMatch());
        // The worked example of the PKCE standard.
        QCOMPARE(GoogleAuthService::codeChallengeFor(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
                 QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    }

    void authorizationUrlParametersInOrder()
    {
        FakeBrowserSignIn browser;
        const GoogleAuthService service(browser, testConfig());
        const QUrl url = service.authorizationUrl(QStringLiteral("CHALLENGE"), QStringLiteral("STATE-1_x"));
        QCOMPARE(url.toEncoded(),
                 QByteArray("https://idp.example/o/oauth2/v2/auth"
                            "?client_id=123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.example"
                            "&redirect_uri=http%3A%2F%2F127.0.0.1%3A52173"
                            "&response_type=code"
                            "&scope=openid+https%3A%2F%2Fidp.example%2Fauth%2Fuserinfo.email+https%3A%2F%2Fidp.example%2Fauth%2Fuserinfo.profile"
                            "&code_challenge=CHALLENGE"
                            "&code_challenge_method=S256"
                            "&prompt=select_account"
                            "&state=STATE-1_x"));
    }

    void signInOutcomes_data()
    {
        QTest::addColumn<QString>("redirect"); // empty: the browser sign-in fails
        QTest::addColumn<QString>("code");     // empty: no result
        QTest::newRow("code") << "http://127.0.0.1:52173/?code=4%2F0Abc&scope=email" << "4/0Abc";
        QTest::newRow("refused") << "http://127.0.0.1:52173/?error=access_denied" << "";
        QTest::newRow("empty code") << "http://127.0.0.1:52173/?code=" << "";
        QTest::newRow("time-out") << "" << "";
    }

    void signInOutcomes()
    {
        QFETCH(QString, redirect);
        QFETCH(QString, code);
        FakeBrowserSignIn browser;
        if (!redirect.isEmpty())
            browser.redirect = QUrl::fromEncoded(redirect.toUtf8());
        GoogleAuthService service(browser, testConfig());
        const auto outcome = runTask(service.signIn());
        QVERIFY(!outcome.failed());
        QCOMPARE(browser.callbackSeen, QUrl(QStringLiteral("http://127.0.0.1:52173")));
        if (code.isEmpty()) {
            QVERIFY(!outcome.value->has_value());
            return;
        }
        const GoogleAuthResult result = **outcome.value;
        QCOMPARE(result.code, code);
        QCOMPARE(result.redirectUri, QStringLiteral("http://127.0.0.1:52173"));
        // The verifier sent to the back-end is the one whose challenge went to the browser.
        QCOMPARE(QUrlQuery(browser.opened).queryItemValue(QStringLiteral("code_challenge")),
                 GoogleAuthService::codeChallengeFor(result.codeVerifier));
    }

    // The state the listener waits for is the one sent to the provider, and fresh each time, so
    // no other program can guess it and hand in a code of its own.
    void stateIsRandomAndSentWithTheUrl()
    {
        FakeBrowserSignIn browser;
        GoogleAuthService service(browser, testConfig());
        runTask(service.signIn());
        const QString first = browser.stateSeen;
        QCOMPARE(first.size(), 43);
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]+$")).match(first).hasMatch());
        QCOMPARE(QUrlQuery(browser.opened).queryItemValue(QStringLiteral("state")), first);
        runTask(service.signIn());
        QVERIFY(browser.stateSeen != first);
    }

    // Through the controller: a cancelled sign-in leaves no error and clears the loading flag;
    // a completed one posts the code, the redirect and the verifier in that order.
    void controllerRoad()
    {
        TestServer server;
        InMemorySecureStore store;
        FakeBrowserSignIn browser;
        GoogleAuthService google(browser, testConfig());
        AuthController auth(AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), store, &google);
        runTask(auth.bootstrap());

        runTask(auth.loginWithGoogle());
        QVERIFY(!auth.errorMessage());
        QVERIFY(!auth.isLoading());
        QCOMPARE(auth.status(), AuthStatus::Unauthenticated);
        QCOMPARE(server.requestCount(), 0);

        browser.redirect = QUrl(QStringLiteral("http://127.0.0.1:52173/?code=xyz"));
        server.onJson("POST", "/auth/login-google", 200,
                      R"({"accessToken":"A","refreshToken":"R","user":{"id":"u1","email":"g@shop.in"}})");
        runTask(auth.loginWithGoogle());
        QCOMPARE(auth.status(), AuthStatus::Authenticated);
        QVERIFY(!auth.isLoading());
        const QByteArray body = server.lastRequest().body;
        const QByteArray expectedStart = R"({"code":"xyz","redirectUri":"http://127.0.0.1:52173","codeVerifier":")";
        QVERIFY(body.startsWith(expectedStart));
        QCOMPARE(store.values.value(AuthController::accessTokenKey), QStringLiteral("A"));
    }
};

TESSALY_GUILESS_TEST(GoogleAuthTest)
#include "test_google_auth.moc"
