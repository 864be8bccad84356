/*
 * Gives each account test a scripted server, a signed-in user and a repository on the same
 * ApiClient, with the sign-in's own requests already wiped from the record.
 */
#pragma once

#include "core/accounts/account_repository.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "support/in_memory_secure_store.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_server.h"

#include <httplib.h>

#include <string>

// A signed-in user on the test server and a repository beside it.
struct AccountFixture {
    // Members are built in this order: api needs the server's base URL, and auth and repository
    // need api.
    TestServer server;
    ServerGate gate; // after the server, so it opens before the server stops
    InMemorySecureStore store;
    ApiClient api{createResilientClient(), server.baseUrl()};
    AuthController auth{AuthRepository(api), store};
    AccountRepository repository{api};

    AccountFixture()
    {
        // Both tokens must be stored before bootstrap() runs.
        store.values[AuthController::accessTokenKey] = QStringLiteral("a1");
        store.values[AuthController::refreshTokenKey] = QStringLiteral("r1");
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in","name":null})");
        runTask(auth.bootstrap());
        server.clearRequests();
    }

    QStringList targets() const
    {
        QStringList list;
        for (const auto &r : server.requests())
            list << r.method + QLatin1Char(' ') + QString::fromUtf8(r.target);
        // Requests sent together arrive in no fixed order.
        list.sort();
        return list;
    }

    static std::string account(const std::string &id, const std::string &name, double balance)
    {
        // The name is pasted in unescaped, so it must not contain quotes or backslashes.
        // std::to_string writes 100 as 100.000000, which is still a valid JSON number.
        return R"({"id":")" + id + R"(","name":")" + name +
               R"(","type":"CASH","bankName":null,"accountHolderName":null,"ifsc":null,"branch":null,"balance":)" +
               std::to_string(balance) + "}";
    }

    static void reply(httplib::Response &res, int status, const std::string &body)
    {
        res.status = status;
        res.set_content(body, "application/json");
    }
};
