#include "billing_app.h"
#include "core/analytics/ga4_measurement_protocol_client.h"
#include "core/api/resilient_client_io.h"
#include "ui/shell/app_version_gate.h"
#include "ui/shell/auth_scope.h"
#include "ui/shell/offline_barrier.h"
#include "ui/shell/offline_overlay.h"
#include "ui/layout/loading_screen.h"
#include "core/api/state_error.h"
#include "ui/theme/app_theme.h"
#include "features/auth/login_screen.h"
#include "platform/auth/browser_sign_in.h"
#include "platform/errors/missing_scope_error.h"
#include "platform/ui/navigator.h"
#include "support/fake_app_lifecycle.h"
#include "support/fake_connectivity_monitor.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_pdf_print_service.h"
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
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

class AppNoBrowser : public BrowserSignIn {
public:
    QCoro::Task<QUrl> authenticate(QUrl, QUrl, QString) override
    {
        throw BrowserSignInError(QStringLiteral("no browser in tests"));
        co_return QUrl();
    }
};

// Notes the paints of the widgets of one type and of what they hold.
template <typename T>
struct PaintWatcher : QObject {
    int painted = 0;
    PaintWatcher() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            for (auto *widget = static_cast<QWidget *>(watched); widget; widget = widget->parentWidget()) {
                if (qobject_cast<T *>(widget)) {
                    ++painted;
                    break;
                }
            }
        }
        return false;
    }
};

// The root on the test server, with every platform service doubled.
struct BillingAppFixture {
    TestServer server;
    InMemoryPreferencesStore preferences;
    InMemorySecureStore secureStore;
    RecordingLinkOpener links;
    RecordingSystemActions system;
    AppNoBrowser browser;
    FakeConnectivityMonitor connectivity;
    FakePdfPrintService printService;
    FakeFileDialogs fileDialogs;
    FakeAppLifecycle lifecycle;
    ManualClock clock;
    AppTheme theme = AppTheme::light();
    std::unique_ptr<BillingApp> app;

    // The app goes first: its probes and requests talk to the server.
    ~BillingAppFixture() { app.reset(); }

    void start()
    {
        const AnalyticsBootstrap analytics{Ga4MeasurementProtocolClient(preferences, clock, QString(), QString(), QString())};
        const QString baseUrl = server.baseUrl();
        app = std::make_unique<BillingApp>(BillingAppServices{secureStore, preferences, links, system, browser, connectivity, lifecycle,
                                                              clock, printService, fileDialogs, analytics, [] { return createResilientClient(); },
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
    // A start-up that fails shows why and ends the application with a non-zero code instead of
    // leaving a process without a window; one that succeeds shows the root and quits nothing.
    void failingStartUpShowsErrorAndQuits_data()
    {
        QTest::addColumn<QString>("failure"); // what showing the root throws
        QTest::addColumn<QString>("shown");   // empty: nothing shown, no quit
        QTest::newRow("succeeds") << "" << "";
        QTest::newRow("own error") << "app" << "The keyring is locked.";
        QTest::newRow("standard exception") << "std" << "bad_alloc-like failure";
        QTest::newRow("anything else") << "other" << "An unexpected error occurred.";
    }
    void failingStartUpShowsErrorAndQuits()
    {
        QFETCH(QString, failure);
        QFETCH(QString, shown);
        InMemoryPreferencesStore preferences;
        ManualClock clock;
        const AnalyticsBootstrap analytics{Ga4MeasurementProtocolClient(preferences, clock, QString(), QString(), QString())};
        bool rootShown = false;
        const auto showRoot = [&rootShown, failure] {
            if (failure == "app")
                throw StateError(QStringLiteral("The keyring is locked."));
            if (failure == "std")
                throw std::runtime_error("bad_alloc-like failure");
            if (failure == "other")
                throw 42;
            rootShown = true;
        };
        QStringList errors;
        QList<int> exitCodes;
        const auto showError = [&errors](QString message) { errors.append(message); };
        const auto quit = [&exitCodes](int code) { exitCodes.append(code); };

        const TaskOutcome<void> outcome = runTask(startApplication(analytics, showRoot, showError, quit));
        QVERIFY2(outcome.finished && !outcome.failed(), qPrintable(outcome.errorText()));
        QCOMPARE(rootShown, shown.isEmpty());
        QCOMPARE(errors, shown.isEmpty() ? QStringList() : QStringList{shown});
        QCOMPARE(exitCodes, shown.isEmpty() ? QList<int>() : QList<int>{1});
    }

    // The window is titled, the first frame is the loading screen while the version check runs,
    // and a signed-out user then reaches the login screen.
    void firstFrameIsLoadingThenLogin()
    {
        BillingAppFixture f;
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
        // Every view below the window finds the one sign-in controller, in a dialog too.
        auto *login = f.app->window().findChild<LoginScreen *>();
        QCOMPARE(&AuthScope::of(login), &f.app->authController());
        auto *content = new QLabel(QStringLiteral("dialog"));
        auto dialog = startTask(showAppDialog(login, content));
        QCOMPARE(&AuthScope::of(content), &f.app->authController());

        // A view outside every scope is a programming error that the test sees and the caller can
        // catch; it does not end the process.
        QLabel outside;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No AuthScope encloses")));
        QVERIFY_THROWS_EXCEPTION(MissingScopeError, AuthScope::of(&outside));
    }

    // What no first screen needs (the network backend) waits until the login screen has been
    // painted, not the loading screen before it; a backend that then finds no connection still
    // asks the back-end, and raises the offline barrier once that goes unanswered.
    void deferredWorkWaitsForTheFirstScreenPainted()
    {
        BillingAppFixture f;
        ServerGate versionReply;
        ServerGate healthReply;
        f.server.on("GET", "/app-versions/status", [&](const httplib::Request &, httplib::Response &res) {
            versionReply.wait();
            res.set_content(R"({"isBlocked":false,"latestVersion":null})", "application/json");
        });
        f.server.onJson("GET", "/health", 200, R"({"status":"ok"})");
        PaintWatcher<LoadingScreen> loadingPaints;
        PaintWatcher<LoginScreen> loginPaints;
        int loginPaintsWhenReported = -1;
        f.start();
        QObject::connect(f.app.get(), &BillingApp::firstScreenPainted, f.app.get(), [&] {
            loginPaintsWhenReported = loginPaints.painted;
            // The network goes, and the back-end with it.
            f.server.on("GET", "/health", [&healthReply](const httplib::Request &, httplib::Response &res) {
                healthReply.wait();
                res.status = 200;
            });
            f.connectivity.setCurrent({ConnectivityMonitor::Connection::None});
            f.connectivity.report({ConnectivityMonitor::Connection::None});
        });
        QSignalSpy reported(f.app.get(), &BillingApp::firstScreenPainted);
        QTRY_VERIFY(loadingPaints.painted > 0);
        QTRY_COMPARE(f.app->authController().status(), AuthStatus::Unauthenticated);
        QVERIFY(!f.shows<OfflineBarrier>());
        QCOMPARE(reported.count(), 0);
        versionReply.open();
        QTRY_COMPARE(reported.count(), 1);
        QVERIFY(loginPaintsWhenReported > 0);
        QTRY_COMPARE(healthReply.waiting(), 1);
        QVERIFY(!f.shows<OfflineBarrier>());
        f.clock.advance(OfflineOverlay::probeLimitMs);
        QTRY_VERIFY(f.shows<OfflineBarrier>());
        healthReply.open();
    }

    // Saved tokens: the login screen never appears.
    void savedSignInSkipsLogin()
    {
        BillingAppFixture f;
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
        BillingAppFixture f;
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

TESSALY_TEST(BillingAppTest)
#include "test_billing_app.moc"
