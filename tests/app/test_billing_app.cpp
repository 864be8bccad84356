#include "billing_app.h"
#include "core/analytics/ga4_measurement_protocol_client.h"
#include "core/api/resilient_client_io.h"
#include "core/app_version/app_version_gate.h"
#include "core/auth/auth_scope.h"
#include "core/layout/loading_screen.h"
#include "core/theme/app_theme.h"
#include "features/auth/login_screen.h"
#include "platform/auth/browser_sign_in.h"
#include "platform/ui/navigator.h"
#include "support/fake_app_lifecycle.h"
#include "support/fake_connectivity_monitor.h"
#include "support/in_memory_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/recording_link_opener.h"
#include "support/recording_system_actions.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QLabel>
#include <QTest>

namespace {

class NoBrowser : public BrowserSignIn {
public:
    QCoro::Task<QUrl> authenticate(QUrl, QUrl) override
    {
        throw BrowserSignInError(QStringLiteral("no browser in tests"));
        co_return QUrl();
    }
};

// The root on the test server, with every platform service doubled.
struct Fixture {
    TestServer server;
    InMemoryPreferencesStore preferences;
    InMemorySecureStore secureStore;
    RecordingLinkOpener links;
    RecordingSystemActions system;
    NoBrowser browser;
    FakeConnectivityMonitor connectivity;
    FakeAppLifecycle lifecycle;
    ManualClock clock;
    AppTheme theme = AppTheme::light();
    std::unique_ptr<BillingApp> app;

    // The app goes first: its probes and requests talk to the server.
    ~Fixture() { app.reset(); }

    void start()
    {
        const AnalyticsBootstrap analytics{Ga4MeasurementProtocolClient(preferences, clock, QString(), QString(), QString())};
        const QString baseUrl = server.baseUrl();
        app = std::make_unique<BillingApp>(BillingAppServices{secureStore, links, system, browser, connectivity, lifecycle,
                                                              clock, analytics, [] { return createResilientClient(); },
                                                              baseUrl},
                                           theme);
        app->window().show();
    }

    template <typename T>
    bool shows() const
    {
        for (T *candidate : app->window().findChildren<T *>()) {
            if (candidate->isVisible())
                return true;
        }
        return false;
    }
};

} // namespace

class BillingAppTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The window is titled, the first frame is the loading screen while the version check runs,
    // and a signed-out user then reaches the login screen.
    void firstFrameIsLoadingThenLogin()
    {
        Fixture f;
        ServerGate versionReply;
        f.server.on("GET", "/app-versions/status", [&](const httplib::Request &, httplib::Response &res) {
            versionReply.wait();
            res.set_content(R"({"isBlocked":false,"latestVersion":null})", "application/json");
        });
        f.server.onJson("GET", "/health", 200, R"({"status":"ok"})");
        f.start();
        QCOMPARE(f.app->window().windowTitle(), QStringLiteral("Tessaly"));
        QVERIFY(f.shows<LoadingScreen>());
        QVERIFY(!f.shows<LoginScreen>());
        versionReply.open();
        QTRY_VERIFY(f.shows<LoginScreen>());
        // Every view below the window finds the one sign-in controller.
        QCOMPARE(&AuthScope::of(f.app->window().findChild<LoginScreen *>()), &f.app->authController());
    }

    // Saved tokens: the login screen never appears.
    void savedSignInSkipsLogin()
    {
        Fixture f;
        f.secureStore.values[AuthController::accessTokenKey] = QStringLiteral("a");
        f.secureStore.values[AuthController::refreshTokenKey] = QStringLiteral("r");
        f.server.onJson("GET", "/app-versions/status", 200, R"({"isBlocked":false})");
        f.server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        f.server.onJson("GET", "/health", 200, "{}");
        bool sawLogin = false;
        f.start();
        QTRY_VERIFY_WITH_TIMEOUT((sawLogin |= f.shows<LoginScreen>(), f.app->authController().user().has_value()), 5000);
        QTRY_VERIFY(!f.app->window().findChild<AppVersionGate *>()->isLoading());
        QVERIFY(!sawLogin);
        QVERIFY(!f.shows<LoginScreen>());
    }

    // Signing out closes every route left open over the shell.
    void signOutClearsRoutes()
    {
        Fixture f;
        f.secureStore.values[AuthController::accessTokenKey] = QStringLiteral("a");
        f.secureStore.values[AuthController::refreshTokenKey] = QStringLiteral("r");
        f.server.onJson("GET", "/app-versions/status", 200, R"({"isBlocked":false})");
        f.server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        f.server.onJson("GET", "/health", 200, "{}");
        f.start();
        QTRY_COMPARE(f.app->authController().status(), AuthStatus::Authenticated);
        Navigator *navigator = f.app->window().navigator();
        const int homeOnly = navigator->routeCount();
        auto dialog = startTask(navigator->showAppDialog(new QLabel(QStringLiteral("left open"))));
        QCOMPARE(navigator->routeCount(), homeOnly + 1);
        runTask(f.app->authController().logout());
        QTRY_VERIFY(dialog->finished);
        QVERIFY(!dialog->value->has_value());
        QCOMPARE(navigator->routeCount(), homeOnly);
        QTRY_VERIFY(f.shows<LoginScreen>());
    }
};

TESSALY_TEST_MAIN(BillingAppTest)
#include "test_billing_app.moc"
