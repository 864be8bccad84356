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

#include <memory>

// A member signed in to a store on a back-end at baseUrl, the store session screens are built on,
// and a window to show views in under that member's scopes. Analytics posts nothing (no
// measurement id).
struct CustomersSession {
    InMemorySecureStore secrets;
    InMemoryPreferencesStore preferences;
    ManualClock clock;
    QString baseUrl;
    AuthController auth;
    OrganizationController organization;
    TestStoreSession doubles{auth, organization, clock, preferences, baseUrl};
    MainWindow window{clock};

    explicit CustomersSession(QString url)
        : baseUrl(std::move(url))
        , auth(AuthRepository(ApiClient(createResilientClient(), baseUrl)), secrets)
        , organization(OrganizationRepository(ApiClient(createResilientClient(), baseUrl)), auth, preferences,
                       AnalyticsBootstrap(Ga4MeasurementProtocolClient(preferences, clock, baseUrl + "/collect",
                                                                       QString(), QString())))
    {
    }

    ~CustomersSession()
    {
        window.navigator()->clearRoutes();
        sharedNetworkAccessManager().clearConnectionCache();
    }

    void signIn(const QString &accessToken, const QString &organizationId)
    {
        secrets.values[AuthController::accessTokenKey] = accessToken;
        secrets.values[AuthController::refreshTokenKey] = QStringLiteral("refresh");
        runTask(auth.bootstrap());
        runTask(organization.loadMine());
        runTask(organization.selectOrganization(organizationId));
        QVERIFY(organization.status() == OrganizationStatus::Ready);
    }

    void show(QWidget *content)
    {
        window.navigator()->setHome(new AuthScope(auth, new OrganizationScope(organization, content)));
        window.resize(900, 700);
        window.show();
    }

    Navigator *navigator() const { return window.navigator(); }
    const StoreSession &store() const { return doubles.session; }
};

// Serves the sign-in of a member of store "org_a" with the given rights.
inline void serveMember(TestServer &server, const QByteArray &permissions)
{
    server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
    server.onJson("GET", "/organizations/mine", 200,
                  R"([{"organization":{"id":"org_a","name":"Asha's Shop"},"role":"OWNER","status":"ACTIVE",)"
                  R"("permissions":)" + permissions + "}]");
    server.onJson("POST", "/auth/select-organization", 200, R"({"accessToken":"acc","refreshToken":"ref"})");
    server.onJson("GET", "/organizations/me", 200,
                  R"({"organization":{"id":"org_a","name":"Asha's Shop"},"role":"OWNER","permissions":)" +
                      permissions + "}");
}
