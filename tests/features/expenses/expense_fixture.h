#pragma once

#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "core/expenses/expense_repository.h"
#include "support/in_memory_secure_store.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_server.h"

#include <httplib.h>

#include <string>

// A signed-in user on the test server and an expense repository beside it.
struct ExpenseFixture {
    TestServer server;
    ServerGate gate; // after the server, so it opens before the server stops
    InMemorySecureStore store;
    ApiClient api{createResilientClient(), server.baseUrl()};
    AuthController auth{AuthRepository(api), store};
    ExpenseRepository repository{api};

    ExpenseFixture()
    {
        store.values[AuthController::accessTokenKey] = QStringLiteral("a1");
        store.values[AuthController::refreshTokenKey] = QStringLiteral("r1");
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in","name":null})");
        runTask(auth.bootstrap());
        server.clearRequests();
    }

    ~ExpenseFixture() { sharedNetworkAccessManager().clearConnectionCache(); }

    // One expense as the back-end writes it.
    static std::string expense(const std::string &id, const std::string &categoryId, double amount,
                               const std::string &note = "null")
    {
        return R"({"id":")" + id + R"(","categoryId":)" + categoryId +
               R"(,"accountId":"acc_cash","accountName":"Cash","amount":)" + std::to_string(amount) +
               R"(,"expenseDate":"2025-03-04T18:30:00.000Z","note":)" + note + "}";
    }

    static std::string page(const std::string &items, int total, double totalAmount)
    {
        return R"({"items":[)" + items + R"(],"total":)" + std::to_string(total) +
               R"(,"totalAmount":)" + std::to_string(totalAmount) + "}";
    }

    static void reply(httplib::Response &res, int status, const std::string &body)
    {
        res.status = status;
        res.set_content(body, "application/json");
    }
};
