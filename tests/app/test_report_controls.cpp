#include "core/analytics/analytics_bootstrap.h"
#include "core/analytics/ga4_measurement_protocol_client.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "core/organization/organization_controller.h"
#include "core/reports/gst_report_controller.h"
#include "core/session/store_session.h"
#include "dev_backend/dev_backend.h"
#include "features/reports/gst_report_screen.h"
#include "features/reports/report_table.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_pdf_print_service.h"
#include "support/in_memory_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/recording_link_opener.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "ui/shell/auth_scope.h"
#include "ui/shell/organization_scope.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <memory>

namespace {

// The owner of the demo store, signed in against the development back-end, with the Basic GST
// report open as the shell shows it.
struct DevBackendReport {
    std::unique_ptr<devbackend::DevBackend> backend;
    QString baseUrl;
    InMemorySecureStore secrets;
    InMemoryPreferencesStore preferences;
    ManualClock clock{QDateTime::currentDateTimeUtc()};
    FakePdfPrintService printService;
    FakeFileDialogs fileDialogs;
    RecordingLinkOpener links;
    std::unique_ptr<AuthController> auth;
    std::unique_ptr<OrganizationController> organization;
    std::unique_ptr<StoreSession> session;
    MainWindow window{clock};
    GstReportScreen *screen = nullptr;

    DevBackendReport()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        store.accessTokens["shop"] = {"usr_1", "org_1", std::chrono::system_clock::now() + std::chrono::hours(1)};
        backend = std::make_unique<devbackend::DevBackend>(std::move(store), devbackend::DevControlRoute::Open);
        backend->setLogger([](const std::string &) {});
        baseUrl = QStringLiteral("http://127.0.0.1:") + QString::number(backend->start());
        secrets.values[AuthController::accessTokenKey] = QStringLiteral("shop");
        secrets.values[AuthController::refreshTokenKey] = QStringLiteral("none");
        auth = std::make_unique<AuthController>(AuthRepository(ApiClient(createResilientClient(), baseUrl)), secrets);
        organization = std::make_unique<OrganizationController>(
            OrganizationRepository(ApiClient(createResilientClient(), baseUrl)), *auth, preferences,
            AnalyticsBootstrap(Ga4MeasurementProtocolClient(preferences, clock, QString(), QString(), QString())));
        runTask(auth->bootstrap());
        runTask(organization->loadMine());
        runTask(organization->selectOrganization(QStringLiteral("org_1")));
        session = std::make_unique<StoreSession>(StoreSession::Services{
            *auth, *organization, clock, preferences, fileDialogs, printService, links,
            [] { return createResilientClient(); }, baseUrl});
        screen = new GstReportScreen(*session);
        window.navigator()->setHome(new AuthScope(*auth, new OrganizationScope(*organization, screen)));
        window.resize(1280, 800);
        window.show();
    }

    ~DevBackendReport()
    {
        window.navigator()->clearRoutes();
        sharedNetworkAccessManager().clearConnectionCache();
    }

    // Fails the next request of route with status, through the back-end's control route.
    void failNext(const std::string &route, int status)
    {
        httplib::Client control("127.0.0.1", backend->port());
        const nlohmann::json body{{"failures", nlohmann::json::array({{{"route", route}, {"status", status}}})}};
        const auto res = control.Post("/dev/control", body.dump(), "application/json");
        QVERIFY(res);
        QCOMPARE(res->status, 200);
    }

    bool shown(const char *name) const
    {
        auto *widget = screen->findChild<QWidget *>(QLatin1String(name));
        return widget && widget->isVisibleTo(screen);
    }
};

} // namespace

class ReportControlRouteTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedReloadShowsTheLineAndRetryRecovers();
};

// The back-end made to fail the next report request: the month's figures stay, marked by the
// line naming their dates, until Retry loads the chosen period.
void ReportControlRouteTest::failedReloadShowsTheLineAndRetryRecovers()
{
    DevBackendReport f;
    QTRY_VERIFY_WITH_TIMEOUT(f.shown("reportShowing"), 10000);
    QVERIFY(!f.shown("reportReloadFailed"));
    QVERIFY(f.screen->gstController()->report()->sales.rows.size() > 0);

    f.failNext("GET /reports/gst", 503);
    f.screen->findChild<QPushButton *>(QStringLiteral("periodChipYear"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(f.shown("reportReloadFailed"), 10000);
    const QString line = f.screen->findChild<QLabel *>(QStringLiteral("reportReloadError"))->text();
    QVERIFY2(line.startsWith(QStringLiteral("Could not load the chosen period: The service failed on purpose")),
             qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("The figures below are for 01/")), qPrintable(line));
    QVERIFY(f.shown("reportShowing"));

    f.screen->findChild<QPushButton *>(QStringLiteral("reportReloadRetry"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.shown("reportReloadFailed") && !f.screen->controller()->isLoading(), 10000);
    QVERIFY(!f.screen->controller()->loadError());
}

TESSALY_TEST(ReportControlRouteTest)

#include "test_report_controls.moc"
