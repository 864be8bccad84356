#pragma once

#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "core/team/team_repository.h"
#include "support/in_memory_secure_store.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_server.h"

#include <string>

// A signed-in user (usr_1, a@shop.in) on the test server and a team repository beside it.
struct TeamFixture {
    TestServer server;
    ServerGate gate; // after the server, so it opens before the server stops
    InMemorySecureStore store;
    ApiClient api{createResilientClient(), server.baseUrl()};
    AuthController auth{AuthRepository(api), store};
    TeamRepository repository{api};

    TeamFixture()
    {
        store.values[AuthController::accessTokenKey] = QStringLiteral("a1");
        store.values[AuthController::refreshTokenKey] = QStringLiteral("r1");
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in","name":null})");
        runTask(auth.bootstrap());
        server.clearRequests();
    }

    ~TeamFixture() { sharedNetworkAccessManager().clearConnectionCache(); }

    // One member as the back-end writes it; permissions an object, preset "null" or an object.
    static std::string member(const std::string &id, const std::string &email, const std::string &role = "CA",
                              const std::string &status = "ACTIVE", const std::string &preset = "null",
                              const std::string &permissions = R"({"dashboard":"VIEW"})")
    {
        return R"({"id":")" + id + R"(","role":")" + role + R"(","status":")" + status + R"(","permissions":)" +
               permissions + R"(,"user":{"id":"u_)" + id + R"(","email":")" + email + R"(","name":null},"rolePreset":)" +
               preset + "}";
    }

    static QByteArray presets(const std::string &custom = "[]")
    {
        return QByteArray::fromStdString(
            R"({"builtIn":[{"role":"CA","label":"CA / Accountant","description":"Reads the books","permissions":{"dashboard":"VIEW"}}],"custom":)" +
            custom + "}");
    }
};
