/*
 * Gives the bills tests a signed-in store without a real backend. The constructor wires the auth,
 * organization and store objects to one test server and to in-memory or fake services. A test then
 * calls signIn, which serves canned replies and drives the real controllers through them, and
 * show, which puts a widget in the window. After that, targets reads back what was requested.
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
#include "core/session/store_session.h"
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

#include <QTest>

#include <memory>

// 00:10 in India on 5 March 2025.
inline const QDateTime tenPastMidnightIst(QDate(2025, 3, 4), QTime(18, 40), Qt::UTC);

// A member signed in to store "org_a" on a test server with the given rights, the store session
// the bills pages are built on, and a window that shows views under the member's scopes.
struct BillsSession {
    // Members are built in this order and destroyed in reverse: auth takes secrets, organization
    // takes auth, and storeSession takes both, so reordering them would hand out objects not yet
    // built.
    InMemorySecureStore secrets;
    InMemoryPreferencesStore preferences;
    // 18:40 UTC plus 5:30 is 00:10 the next day, so the UTC date is still 4 March while the Indian
    // date is 5 March, and code that takes the wrong day shows up.
    ManualClock clock{tenPastMidnightIst};
    FakePdfPrintService printService;
    FakeFileDialogs fileDialogs;
    RecordingLinkOpener links;
    // Held by reference, so the server must outlive the session.
    TestServer &server;
    AuthController auth;
    OrganizationController organization;
    StoreSession storeSession;
    MainWindow window{clock};

    explicit BillsSession(TestServer &testServer)
        : server(testServer)
        , auth(AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secrets)
        , organization(OrganizationRepository(ApiClient(createResilientClient(), server.baseUrl())), auth,
                       preferences,
                       AnalyticsBootstrap(Ga4MeasurementProtocolClient(preferences, clock,
                                                                       server.baseUrl() + "/collect", QString(),
                                                                       QString())))
        , storeSession(StoreSession::Services{auth, organization, clock, preferences, fileDialogs, printService, links,
                                       [] { return createResilientClient(); }, server.baseUrl()})
    {
    }

    ~BillsSession()
    {
        // Runs before any member is destroyed, so the routes are cleared while the controllers and
        // fakes still exist.
        window.navigator()->clearRoutes();
        // The network manager is shared beyond this session, so its kept connections would
        // otherwise outlast it.
        sharedNetworkAccessManager().clearConnectionCache();
    }

    // Serves the sign-in of member usr_1 of "org_a" with permissions (a JSON object) and signs in.
    void signIn(const QByteArray &permissions)
    {
        // The replies are registered before the calls below that need them. permissions is pasted
        // in unquoted, so it must be valid JSON.
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        // This local hides the member of the same name, hence this->organization further down.
        const QByteArray organization = R"({"id":"org_a","name":"Asha's Shop"})";
        server.onJson("GET", "/organizations/mine", 200,
                      R"([{"organization":)" + organization + R"(,"role":"OWNER","status":"ACTIVE","permissions":)" +
                          permissions + "}]");
        server.onJson("POST", "/auth/select-organization", 200, R"({"accessToken":"acc","refreshToken":"ref"})");
        server.onJson("GET", "/organizations/me", 200,
                      R"({"organization":)" + organization + R"(,"role":"OWNER","permissions":)" + permissions + "}");
        // Tokens are stored before bootstrap so that it finds a saved sign-in.
        secrets.values[AuthController::accessTokenKey] = QStringLiteral("tok");
        secrets.values[AuthController::refreshTokenKey] = QStringLiteral("refresh");
        runTask(auth.bootstrap());
        runTask(this->organization.loadMine());
        runTask(this->organization.selectOrganization(QStringLiteral("org_a")));
        // On failure QVERIFY returns from signIn only; the test is marked failed but its caller
        // carries on.
        QVERIFY(this->organization.status() == OrganizationStatus::Ready);
        // Drops the sign-in traffic, so targets reports only what came afterwards.
        server.clearRequests();
    }

    void show(QWidget *content)
    {
        window.navigator()->setHome(new AuthScope(auth, new OrganizationScope(organization, content)));
        window.resize(1000, 800);
        window.show();
    }

    Navigator *navigator() const { return window.navigator(); }
    const StoreSession &store() const { return storeSession; }

    // The requests to path (without the query), as sent.
    QList<QByteArray> targets(const QString &method, const QString &path) const
    {
        QList<QByteArray> out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == method && r.path == path)
                out << r.target;
        }
        return out;
    }
};

// As the shop assistant's role: bills made for the store's customers from its products.
inline const QByteArray billingManageRights = R"({"billing":"MANAGE","customers":"MANAGE","products":"VIEW"})";
// signIn sends the role OWNER with either set of rights, so only these permissions set a viewer
// apart.
inline const QByteArray billingViewRights = R"({"billing":"VIEW"})";
