#pragma once

#include "core/analytics/analytics_bootstrap.h"
#include "core/analytics/ga4_measurement_protocol_client.h"
#include "core/api/api_client.h"
#include "core/api/json.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "ui/shell/auth_scope.h"
#include "core/organization/organization_controller.h"
#include "ui/shell/organization_scope.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "platform/ui/snack_bar.h"
#include "support/in_memory_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_server.h"
#include "support/test_store_session.h"

#include <httplib.h>

#include <QTest>

#include <memory>
#include <mutex>

// A member of store "org_a" with manage or view rights on every module, signed in against a test
// server that serves the catalogue from the fixture's JSON (changeable while the test runs), and
// a window to show a screen in.
struct CatalogFixture {
    enum class Rights { Manage, View };

    // What the server's handlers read, kept alive until the server has stopped.
    std::mutex mutex;
    Json products = Json::array();
    qint64 total = -1; // -1: the number of products
    Json units = Json::array({Json{{"id", "u1"}, {"name", "pcs"}}});
    Json tree = Json::array();
    Json ledger = Json::array();
    TestServer server;
    ServerGate gate; // handlers named in gated wait for it
    InMemorySecureStore secrets;
    InMemoryPreferencesStore preferences;
    ManualClock clock;
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secrets};
    std::unique_ptr<OrganizationController> organization;
    std::unique_ptr<TestStoreSession> doubles;
    MainWindow window{clock};

    explicit CatalogFixture(Rights rights = Rights::Manage)
    {
        const std::string level = rights == Rights::Manage ? "MANAGE" : "VIEW";
        Json permissions = Json::object();
        for (const char *module : {"dashboard", "billing", "quotations", "products", "categories", "barcodes",
                                   "customers", "expenses", "purchases", "accounts", "reportsSales",
                                   "reportsFinancial", "reportsInventory", "reportsGst", "settings", "team"})
            permissions[module] = level;
        const std::string membership = Json{{"organization", {{"id", "org_a"}, {"name", "Gupta Medicals"}}},
                                            {"role", rights == Rights::Manage ? "OWNER" : "CUSTOM"},
                                            {"status", "ACTIVE"},
                                            {"permissions", permissions}}
                                           .dump();
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        server.onJson("GET", "/organizations/mine", 200, QByteArray::fromStdString("[" + membership + "]"));
        server.onJson("POST", "/auth/select-organization", 200, R"({"accessToken":"acc","refreshToken":"ref"})");
        server.onJson("GET", "/organizations/me", 200, QByteArray::fromStdString(membership));
        serve("/products", [this] {
            return Json{{"items", products}, {"total", total < 0 ? qint64(products.size()) : total}};
        });
        serve("/units", [this] { return units; });
        serve("/categories", [this] { return tree; });
        organization = std::make_unique<OrganizationController>(
            OrganizationRepository(ApiClient(createResilientClient(), server.baseUrl())), auth, preferences,
            AnalyticsBootstrap(Ga4MeasurementProtocolClient(preferences, clock, server.baseUrl() + "/collect",
                                                            QStringLiteral("G-TEST"), QStringLiteral("secret"))));
        secrets.values[AuthController::accessTokenKey] = QStringLiteral("signin");
        secrets.values[AuthController::refreshTokenKey] = QStringLiteral("r0");
        runTask(auth.bootstrap());
        runTask(organization->loadMine());
        runTask(organization->selectOrganization(QStringLiteral("org_a")));
        doubles = std::make_unique<TestStoreSession>(auth, *organization, clock, preferences, server.baseUrl());
    }

    ~CatalogFixture()
    {
        gate.open();
        window.navigator()->clearRoutes();
        sharedNetworkAccessManager().clearConnectionCache();
    }

    // GET path answers with what body() gives at the time.
    void serve(const QString &path, std::function<Json()> body)
    {
        server.on("GET", path, [this, body](const httplib::Request &, httplib::Response &res) {
            std::lock_guard lock(mutex);
            res.set_content(body().dump(), "application/json");
        });
    }

    // Shows screen below the two scopes, as the shell holds it, and clears the sign-in requests.
    template <typename Screen>
    Screen *show(Screen *screen)
    {
        server.clearRequests();
        window.navigator()->setHome(new AuthScope(auth, new OrganizationScope(*organization, screen)));
        window.resize(1000, 800);
        window.show();
        return screen;
    }

    Navigator *navigator() { return window.navigator(); }
    // The session the screens are built on.
    const StoreSession &store() const { return doubles->session; }

    int count(const QString &method, const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.method == method && r.path == path;
        return n;
    }

    RecordedRequest last(const QString &method, const QString &path) const
    {
        RecordedRequest found;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == method && r.path == path)
                found = r;
        }
        return found;
    }

    QString snackBarText() { return navigator()->snackBar()->isVisible() ? navigator()->snackBar()->text() : QString(); }

    static Json product(const std::string &id, const std::string &name)
    {
        return Json{{"id", id},
                    {"name", name},
                    {"sku", nullptr},
                    {"hsnSacCode", nullptr},
                    {"categoryId", nullptr},
                    {"unitId", nullptr},
                    {"taxGroupId", nullptr},
                    {"barcode", nullptr},
                    {"purchasePrice", 10},
                    {"sellingPrice", 12.5},
                    {"stockQty", 4},
                    {"lowStockThreshold", nullptr},
                    {"isActive", true},
                    {"isLowStock", false},
                    {"isNegativeStock", false}};
    }
};
