#pragma once

#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "core/reports/hsn_sac_report_controller.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_server.h"
#include "support/utc_time.h"

#include <httplib.h>

#include <string>

// A signed-in user on the test server and the HSN/SAC summary beside it, on 10 May 2025 in India.
struct ReportFixture {
    TestServer server;
    ServerGate gate; // after the server, so it opens before the server stops
    InMemorySecureStore store;
    ManualClock clock{utc("2025-05-10T06:00:00")};
    ApiClient api{createResilientClient(), server.baseUrl()};
    AuthController auth{AuthRepository(api), store};

    ReportFixture()
    {
        store.values[AuthController::accessTokenKey] = QStringLiteral("a1");
        store.values[AuthController::refreshTokenKey] = QStringLiteral("r1");
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in","name":null})");
        runTask(auth.bootstrap());
        server.clearRequests();
    }

    ~ReportFixture() { sharedNetworkAccessManager().clearConnectionCache(); }

    // A reply of one row whose code is given as JSON, for the period from..to.
    static std::string hsnReply(const std::string &code = "\"8471\"", double taxable = 100,
                                const std::string &from = "2025-04-30T18:30:00.000Z",
                                const std::string &to = "2025-05-31T18:29:59.999Z")
    {
        const std::string amount = std::to_string(taxable);
        return R"({"from":")" + from + R"(","to":")" + to + R"(","rows":[{"hsnSacCode":)" + code +
               R"(,"unit":"pcs","ratePercent":18,"totalQuantity":3,"taxableAmount":)" + amount +
               R"(,"cgstAmount":9,"sgstAmount":9,"igstAmount":0,"cessAmount":0,"totalTax":18,"totalValue":118}],)"
               R"("totalTaxableAmount":)" + amount +
               R"(,"totalCgstAmount":9,"totalSgstAmount":9,"totalIgstAmount":0,"totalCessAmount":0,)"
               R"("totalTax":18,"totalValue":118})";
    }

    // What the back-end sends an Excel export as.
    static constexpr const char *xlsxType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

    static void reply(httplib::Response &res, int status, const std::string &body,
                      const char *type = "application/json")
    {
        res.status = status;
        res.set_content(body, type);
    }
};
