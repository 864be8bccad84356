#pragma once

#include "core/analytics/analytics_bootstrap.h"
#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "core/organization/organization_controller.h"
#include "support/in_memory_preferences_store.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QMap>
#include <QStringList>

#include <atomic>
#include <mutex>

// The /auth and /organizations endpoints a store controller talks to, on a test server, with a
// signed-in AuthController and the controller itself. Store "x" is reached with the access token
// "acc_x" that the exchange for "x" hands out; the sign-in tokens are "signin"/"r0".
struct StoreServer {
    // What the server's handlers read, kept alive until the server has stopped. Replies; set them
    // while no request is on its way.
    QByteArray listJson = "[]";
    int listStatus = 200;
    QMap<QString, int> selectStatus; // store id -> status, 200 when absent
    QMap<QString, int> readStatus;
    int createStatus = 201;
    // When set, the handler of that path waits for the gate to open.
    ServerGate *listGate = nullptr;
    ServerGate *selectGate = nullptr;
    ServerGate *readGate = nullptr;
    TestServer server;
    InMemorySecureStore secureStore;
    InMemoryPreferencesStore preferences;
    ManualClock clock;
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secureStore};

    StoreServer()
    {
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        server.on("GET", "/organizations/mine", [this](const httplib::Request &, httplib::Response &res) {
            if (listGate)
                listGate->wait();
            reply(res, listStatus, listStatus == 200 ? listJson : R"({"message":"Store list is down"})");
        });
        server.on("POST", "/auth/select-organization", [this](const httplib::Request &req, httplib::Response &res) {
            if (selectGate)
                selectGate->wait();
            const QString id = QString::fromStdString(Json::parse(req.body).value("organizationId", ""));
            const int status = selectStatus.value(id, 200);
            reply(res, status,
                  status == 200 ? QStringLiteral(R"({"accessToken":"acc_%1","refreshToken":"ref_%1"})").arg(id).toUtf8()
                                : QByteArray(R"({"message":"Exchange refused"})"));
        });
        server.on("GET", "/organizations/me", [this](const httplib::Request &req, httplib::Response &res) {
            if (readGate)
                readGate->wait();
            const QString token = QString::fromStdString(req.get_header_value("Authorization"));
            const QString id = token.startsWith(QLatin1String("Bearer acc_")) ? token.mid(11) : QString();
            const int status = id.isEmpty() ? 404 : readStatus.value(id, 200);
            if (status != 200) {
                reply(res, status, R"({"message":"Store could not be read"})");
                return;
            }
            reply(res, 200,
                  QStringLiteral(R"({"organization":{"id":"%1","name":"Store %1"},"role":"OWNER",)"
                                 R"("permissions":{"billing":"MANAGE","team":"VIEW"}})")
                      .arg(id)
                      .toUtf8());
        });
        server.on("POST", "/organizations", [this](const httplib::Request &, httplib::Response &res) {
            reply(res, createStatus,
                  createStatus < 300 ? QByteArray(R"({"id":"new","name":"New Shop"})")
                                     : QByteArray(R"({"message":"GSTIN is not valid"})"));
        });
    }

    static void reply(httplib::Response &res, int status, const QByteArray &json)
    {
        res.status = status;
        res.set_content(json.toStdString(), "application/json");
    }

    // One membership object of the list.
    static QByteArray membership(const QString &id, const QString &name = QString(), const QString &role = "OWNER")
    {
        return QStringLiteral(R"({"organization":{"id":"%1","name":"%2"},"role":"%3","status":"ACTIVE",)"
                              R"("permissions":{"billing":"MANAGE"}})")
            .arg(id, name.isNull() ? QStringLiteral("Store ") + id : name, role)
            .toUtf8();
    }

    static QByteArray list(const QStringList &ids)
    {
        QByteArrayList items;
        for (const QString &id : ids)
            items.append(membership(id));
        return "[" + items.join(',') + "]";
    }

    void signIn()
    {
        secureStore.values[AuthController::accessTokenKey] = QStringLiteral("signin");
        secureStore.values[AuthController::refreshTokenKey] = QStringLiteral("r0");
        runTask(auth.bootstrap());
        server.clearRequests();
    }

    // "GET /organizations/mine", "POST /auth/select-organization org_b", ... in order.
    QStringList calls() const
    {
        QStringList out;
        for (const RecordedRequest &r : server.requests()) {
            QString line = r.method + QLatin1Char(' ') + r.path;
            if (r.path == QLatin1String("/auth/select-organization"))
                line += QLatin1Char(' ') + QString::fromStdString(Json::parse(r.body.toStdString()).value("organizationId", ""));
            out.append(line);
        }
        return out;
    }

    AnalyticsBootstrap analytics()
    {
        return AnalyticsBootstrap(Ga4MeasurementProtocolClient(preferences, clock, server.baseUrl() + "/collect",
                                                               QStringLiteral("G-TEST"), QStringLiteral("secret")));
    }

    std::unique_ptr<OrganizationController> makeController()
    {
        return std::make_unique<OrganizationController>(
            OrganizationRepository(ApiClient(createResilientClient(), server.baseUrl())), auth, preferences, analytics());
    }
};
