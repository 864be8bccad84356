/*
 * Stands up a signed-in store session against a local test server, so that barcode screens can be
 * driven with real controllers and HTTP requests. The constructor registers the canned replies
 * first, then restores the sign-in from stored tokens, loads the memberships and builds the
 * session on both controllers before showing the window. Tests push screens through the navigator,
 * find them again by type, and check the traffic the server recorded.
 */
#pragma once

#include "core/analytics/analytics_bootstrap.h"
#include "core/analytics/ga4_measurement_protocol_client.h"
#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "ui/shell/auth_scope.h"
#include "core/organization/organization_controller.h"
#include "ui/shell/organization_scope.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"

#include "support/in_memory_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/task_runner.h"
#include "support/test_server.h"
#include "support/test_store_session.h"

#include <httplib.h>

#include <QTest>
#include <QVBoxLayout>

// A member of store "org_a" with the given rights on barcodes (manage on products), signed in
// as usr_1, with a window whose home is the store's scopes around `home`. The catalogue routes
// answer from small fixed lists unless a test replaces them.
struct BarcodeCatalogFixture {
    TestServer server;
    InMemorySecureStore secrets;
    InMemoryPreferencesStore preferences;
    ManualClock clock;
    // Members are initialized in declaration order, so the server and the secure store must stay
    // above this line, which uses both.
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secrets};
    std::unique_ptr<OrganizationController> organization;
    std::unique_ptr<TestStoreSession> doubles;
    MainWindow window{clock};
    QWidget *home = new QWidget;

    explicit BarcodeCatalogFixture(const char *barcodeRights = "MANAGE")
    {
        // The value is pasted into the JSON unescaped: "VIEW" yields
        // {"products":"MANAGE","barcodes":"VIEW"}. Both organization replies below embed this same
        // string, so the membership list and the selected organization agree on the rights.
        const std::string rights = std::string(R"({"products":"MANAGE","barcodes":")") + barcodeRights + "\"}";
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        server.onJson("GET", "/organizations/mine", 200,
                      QByteArray::fromStdString(R"([{"organization":{"id":"org_a","name":"Gupta Medicals"},"role":"OWNER",)"
                                                R"("status":"ACTIVE","permissions":)" + rights + "}]"));
        server.onJson("POST", "/auth/select-organization", 200, R"({"accessToken":"acc","refreshToken":"ref"})");
        server.onJson("GET", "/organizations/me", 200,
                      QByteArray::fromStdString(R"({"organization":{"id":"org_a","name":"Gupta Medicals"},"role":"OWNER",)"
                                                R"("permissions":)" + rights + "}"));
        server.onJson("GET", "/units", 200, R"([{"id":"u1","name":"kg"}])");
        server.onJson("GET", "/categories", 200, R"([{"id":"c1","name":"Beverages","children":[]}])");
        server.onJson("GET", "/products", 200, R"({"items":[],"total":0})");
        server.onJson("GET", "/barcodes", 200, "[]");
        // Built here rather than in the initializer list, after the replies are registered. The
        // analytics client is pointed at the test server's own /collect path, which keeps its
        // events off the network.
        organization = std::make_unique<OrganizationController>(
            OrganizationRepository(ApiClient(createResilientClient(), server.baseUrl())), auth, preferences,
            AnalyticsBootstrap(Ga4MeasurementProtocolClient(preferences, clock, server.baseUrl() + "/collect",
                                                            QStringLiteral("G-TEST"), QStringLiteral("secret"))));
        // Both tokens have to be stored before bootstrap runs, as it is the stored session that
        // gets restored.
        secrets.values[AuthController::accessTokenKey] = QStringLiteral("tok");
        secrets.values[AuthController::refreshTokenKey] = QStringLiteral("ref");
        runTask(auth.bootstrap());
        runTask(organization->loadMine());
        doubles = std::make_unique<TestStoreSession>(auth, *organization, clock, preferences, server.baseUrl());
        new QVBoxLayout(home);
        window.navigator()->setHome(new AuthScope(auth, new OrganizationScope(*organization, home)));
        window.resize(1000, 800);
        window.show();
        // Drops the requests made during setup, so sent() reports just what the test itself
        // causes.
        server.clearRequests();
    }

    ~BarcodeCatalogFixture()
    {
        // The destructor body runs before any member is destroyed, so routes are removed while the
        // session, controllers and server still exist.
        window.navigator()->clearRoutes();
        // The shared manager outlives this fixture; clearing its cache keeps connections to this
        // server from carrying over into the next test.
        sharedNetworkAccessManager().clearConnectionCache();
    }

    Navigator *navigator() const { return window.navigator(); }
    // The session the screens are built on.
    const StoreSession &store() const { return doubles->session; }

    // Makes the window active, so that Escape reaches the route that holds the focus.
    bool activate()
    {
        window.activateWindow();
        // False if the window has not become active before Qt's default timeout.
        return QTest::qWaitForWindowActive(&window);
    }

    template <typename T>
    T *top() const
    {
        // Null when the content on top is of another type, so a test can also use this to check
        // which screen is showing.
        return qobject_cast<T *>(navigator()->topContent());
    }

    // The requests of method to path (without query), in order.
    QList<RecordedRequest> sent(const QString &method, const QString &path) const
    {
        // Matching is exact and case-sensitive, so "get" does not find "GET"; with no match the
        // list is empty.
        QList<RecordedRequest> found;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == method && r.path == path)
                found.append(r);
        }
        return found;
    }
};
