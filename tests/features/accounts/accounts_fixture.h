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
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_server.h"
#include "support/test_store_session.h"

#include <httplib.h>

#include <QTest>

#include <memory>
#include <string>

// A member of store "org_a" with the given rights on "accounts", signed in against the test
// server, and a window whose home shows a screen inside both scopes.
struct AccountsFixture {
    // A page of no movements.
    static inline const std::string emptyPage = R"({"items":[],"total":0})";

    TestServer server;
    ServerGate gate; // after the server, so it opens before the server stops
    InMemorySecureStore secureStore;
    InMemoryPreferencesStore preferences;
    ManualClock clock;
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secureStore};
    std::unique_ptr<OrganizationController> organization;
    std::unique_ptr<TestStoreSession> doubles;
    MainWindow window{clock};

    explicit AccountsFixture(const char *accountsLevel = "MANAGE")
    {
        const std::string rights = std::string(R"({"accounts":")") + accountsLevel + R"("})";
        const std::string membership = R"({"organization":{"id":"org_a","name":"Gupta Medicals"},"role":"OWNER",)"
                                       R"("status":"ACTIVE","permissions":)" + rights + "}";
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        server.onJson("GET", "/organizations/mine", 200, QByteArray::fromStdString("[" + membership + "]"));
        server.onJson("POST", "/auth/select-organization", 200, R"({"accessToken":"acc","refreshToken":"ref"})");
        server.onJson("GET", "/organizations/me", 200,
                      QByteArray::fromStdString(R"({"organization":{"id":"org_a","name":"Gupta Medicals"},)"
                                                R"("role":"OWNER","permissions":)" + rights + "}"));
        organization = std::make_unique<OrganizationController>(
            OrganizationRepository(ApiClient(createResilientClient(), server.baseUrl())), auth, preferences,
            AnalyticsBootstrap(Ga4MeasurementProtocolClient(preferences, clock, server.baseUrl() + "/collect",
                                                            QStringLiteral("G-TEST"), QStringLiteral("secret"))));
        secureStore.values[AuthController::accessTokenKey] = QStringLiteral("signin");
        secureStore.values[AuthController::refreshTokenKey] = QStringLiteral("r0");
        runTask(auth.bootstrap());
        runTask(organization->loadMine());
        runTask(organization->selectOrganization(QStringLiteral("org_a")));
        doubles = std::make_unique<TestStoreSession>(auth, *organization, clock, preferences, server.baseUrl());
        server.clearRequests();
    }

    // The session the screens are built on.
    const StoreSession &store() const { return doubles->session; }

    ~AccountsFixture()
    {
        window.navigator()->clearRoutes();
        sharedNetworkAccessManager().clearConnectionCache();
    }

    // Shows screen as the window's home, inside the scopes.
    template <typename W>
    W *show(W *screen)
    {
        window.navigator()->setHome(new AuthScope(auth, new OrganizationScope(*organization, screen)));
        window.resize(1000, 800);
        window.show();
        return screen;
    }

    // The three loads of the pages.
    void serve(const std::string &accounts, const std::string &movements, const std::string &summary)
    {
        server.onJson("GET", "/accounts", 200, QByteArray::fromStdString(accounts));
        server.onJson("GET", "/accounts/transactions", 200, QByteArray::fromStdString(movements));
        server.onJson("GET", "/accounts/summary", 200, QByteArray::fromStdString(summary));
    }

    int count(const QString &method, const QString &path) const
    {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.method == method && r.path == path;
        return n;
    }

    // The content of the top route; the home when only it is open (routeCount() 1).
    QWidget *top() const { return window.navigator()->topContent(); }

    static std::string account(const std::string &id, const std::string &name, const std::string &type,
                               const std::string &balance, const std::string &bankName = "null",
                               const std::string &branch = "null")
    {
        return R"({"id":")" + id + R"(","name":")" + name + R"(","type":")" + type + R"(","bankName":)" + bankName +
               R"(,"accountHolderName":null,"ifsc":null,"branch":)" + branch + R"(,"balance":)" + balance + "}";
    }

    static std::string movement(const std::string &amount, const std::string &type, const std::string &accountName,
                                const std::string &createdAt = "2025-03-10T05:00:00.000Z")
    {
        return R"({"id":"t","accountId":"a","accountType":null,"amount":)" + amount +
               R"(,"resultingBalance":0,"type":")" + type + R"(","note":null,"createdAt":")" + createdAt +
               R"(","accountName":")" + accountName + R"("})";
    }

    static std::string page(const std::string &items) { return R"({"items":[)" + items + R"(],"total":1})"; }
};
