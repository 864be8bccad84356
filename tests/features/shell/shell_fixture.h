#pragma once

#include "core/analytics/analytics_bootstrap.h"
#include "core/analytics/ga4_measurement_protocol_client.h"
#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "ui/shell/auth_scope.h"
#include "ui/layout/app_shell.h"
#include "core/organization/organization_controller.h"
#include "ui/shell/organization_scope.h"
#include "ui/shell/store_session_host.h"
#include "ui/theme/app_theme.h"
#include "features/shell/section_router.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_pdf_print_service.h"
#include "support/in_memory_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/recording_link_opener.h"
#include "support/task_runner.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QLayout>
#include <QPointer>

#include <atomic>
#include <memory>

// A signed-in member in store "org_a" (of "org_a" and "org_b") with the given rights, and the
// shell of that store in a window. The shell's banner and search are recorded, not run.
struct ShellFixture {
    TestServer server;
    InMemorySecureStore secureStore;
    InMemoryPreferencesStore preferences;
    ManualClock clock;
    AppTheme theme = AppTheme::light();
    FakePdfPrintService printService;
    FakeFileDialogs fileDialogs;
    RecordingLinkOpener links;
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secureStore};
    std::unique_ptr<OrganizationController> controller;
    MainWindow window{clock};
    QPointer<StoreSessionHost> host;
    QPointer<AppShell> shell;
    // The shells that asked for the banner, in order.
    QList<QPointer<QWidget>> bannerAsks;
    int searchesOpened = 0;
    int createShopOpened = 0;
    // Sign-outs the server took, named by their refresh token; shared with its handler, which may
    // run while the fixture goes.
    std::shared_ptr<std::atomic<int>> sessionsEnded = std::make_shared<std::atomic<int>>(0);

    explicit ShellFixture(QByteArray permissions = allRights())
    {
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        server.onJson("GET", "/organizations/mine", 200,
                      "[" + membership("org_a", "Gupta Medicals", permissions) + "," +
                          membership("org_b", "Iyer Traders", permissions) + "]");
        server.on("POST", "/auth/select-organization", [](const httplib::Request &req, httplib::Response &res) {
            const std::string id = req.body.find("org_b") != std::string::npos ? "org_b" : "org_a";
            res.set_content(R"({"accessToken":"acc_)" + id + R"(","refreshToken":"ref_)" + id + "\"}",
                            "application/json");
        });
        server.on("GET", "/organizations/me", [permissions](const httplib::Request &req, httplib::Response &res) {
            const bool b = req.get_header_value("Authorization") == "Bearer acc_org_b";
            const std::string id = b ? "org_b" : "org_a";
            const std::string name = b ? "Iyer Traders" : "Gupta Medicals";
            res.set_content(R"({"organization":{"id":")" + id + R"(","name":")" + name +
                                R"("},"role":"OWNER","permissions":)" + permissions.toStdString() + "}",
                            "application/json");
        });
        // As the back-end: the sign-in to end is named by its refresh token, or the request is refused.
        server.on("POST", "/auth/logout", [ended = sessionsEnded](const httplib::Request &req, httplib::Response &res) {
            const Json body = Json::parse(req.body, nullptr, false);
            const bool named = body.is_object() && body.contains("refreshToken") && body["refreshToken"].is_string();
            res.status = named ? 204 : 400;
            if (named)
                ++*ended;
            else
                res.set_content(R"({"message":"refreshToken is required"})", "application/json");
        });
        // The accounts pages load as soon as they are shown.
        server.onJson("GET", "/accounts", 200, "[]");
        server.onJson("GET", "/accounts/transactions", 200, R"({"items":[],"total":0})");
        server.onJson("GET", "/accounts/summary", 200, R"({"totalBalance":0,"byType":{},"accounts":[]})");
        controller = std::make_unique<OrganizationController>(
            OrganizationRepository(ApiClient(createResilientClient(), server.baseUrl())), auth, preferences,
            AnalyticsBootstrap(Ga4MeasurementProtocolClient(preferences, clock, server.baseUrl() + "/collect",
                                                            QStringLiteral("G-TEST"), QStringLiteral("secret"))));
    }

    ~ShellFixture()
    {
        window.navigator()->clearRoutes();
        sharedNetworkAccessManager().clearConnectionCache();
    }

    static QByteArray allRights()
    {
        return R"({"dashboard":"MANAGE","billing":"MANAGE","quotations":"MANAGE","products":"MANAGE",)"
               R"("categories":"MANAGE","barcodes":"MANAGE","customers":"MANAGE","expenses":"MANAGE",)"
               R"("purchases":"MANAGE","accounts":"MANAGE","reportsSales":"VIEW","reportsFinancial":"VIEW",)"
               R"("reportsInventory":"VIEW","reportsGst":"VIEW","settings":"MANAGE","team":"MANAGE"})";
    }

    static QByteArray membership(const char *id, const char *name, const QByteArray &permissions)
    {
        return QByteArray(R"({"organization":{"id":")") + id + R"(","name":")" + name +
               R"("},"role":"OWNER","status":"ACTIVE","permissions":)" + permissions + "}";
    }

    // Signs in, opens "org_a" and shows its shell, width wide.
    void start(int width = 900)
    {
        secureStore.values[AuthController::accessTokenKey] = QStringLiteral("signin");
        secureStore.values[AuthController::refreshTokenKey] = QStringLiteral("r0");
        runTask(auth.bootstrap());
        runTask(controller->loadMine());
        runTask(controller->selectOrganization(QStringLiteral("org_a")));
        server.clearRequests();
        // The sections' screens are built on the session of the host around the shell.
        host = new StoreSessionHost(StoreSession::Services{auth, *controller, clock, preferences, fileDialogs,
                                                           printService, links, [] { return createResilientClient(); },
                                                           server.baseUrl()});
        window.navigator()->setHome(new AuthScope(auth, new OrganizationScope(*controller, host)));
        replaceShell();
        window.show();
        setShellWidth(width);
    }

    // A new shell in place of the current one, as a store switch does.
    AppShell *replaceShell()
    {
        const StoreSession *session = &host->session();
        AppShellServices services{
            clock,
            [session](NavSection section, NavigateCallback onNavigate) {
                return new SectionRouter(section, *session, std::move(onNavigate));
            },
            [this](QWidget *) { ++searchesOpened; },
            [this](QPointer<QWidget> asking) { bannerAsks.append(asking); },
            [this](const QWidget *) { ++createShopOpened; },
        };
        auto *next = new AppShell(*controller, std::move(services), theme);
        host->setContent(next);
        shell = next;
        next->show();
        return next;
    }

    void setShellWidth(int width)
    {
        const QSize extra = window.size() - shell->size();
        window.resize(width + extra.width(), 700);
        QTRY_COMPARE(shell->width(), width);
    }
};
