#pragma once

#include "purchase_json.h"

#include "core/accounts/account_repository.h"
#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "core/products/product_repository.h"
#include "core/purchases/purchase_repository.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QTest>

#include <atomic>

// 00:10 in India on 5 March 2025.
inline const QDateTime purchaseTestNow(QDate(2025, 3, 4), QTime(18, 40), Qt::UTC);

// A signed-in member on a test server that answers the purchase entry's calls: two accounts,
// a product search of one result, previews whose grand total is 10 × the first line's quantity
// (the first held at the gate while holdFirstPreview), and saves that echo a purchase.
struct PurchaseServer {
    // What the server's handlers read, kept alive until the server has stopped.
    std::atomic<bool> holdFirstPreview = false;
    std::atomic<int> previews = 0;
    TestServer server;
    ServerGate gate;
    InMemorySecureStore secrets;
    ManualClock clock{purchaseTestNow};
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secrets};

    PurchaseServer()
    {
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        server.onJson("GET", "/accounts", 200,
                      R"([{"id":"acc_cash","name":"Cash","type":"CASH","balance":0},)"
                      R"({"id":"acc_hdfc","name":"HDFC","type":"BANK","balance":0}])");
        server.onJson("GET", "/products", 200,
                      R"({"items":[{"id":"prd_1","name":"Atta","sellingPrice":120,"purchasePrice":100,)"
                      R"("stockQty":5,"isActive":true,"isLowStock":false,"isNegativeStock":false}],"total":1})");
        server.on("POST", "/purchases/preview", [this](const httplib::Request &req, httplib::Response &res) {
            if (previews++ == 0 && holdFirstPreview)
                gate.wait();
            const auto body = nlohmann::json::parse(req.body);
            const double quantity = body["items"][0]["quantity"].get<double>();
            const std::string grand = std::to_string(10 * quantity);
            res.set_content(R"({"subtotal":)" + grand + R"(,"cgstAmount":0,"sgstAmount":0,"igstAmount":0,"grandTotal":)" +
                                grand + "}",
                            "application/json");
        });
        server.onJson("POST", "/purchases", 201, purchaseJson("p9"));
        server.onJson("PATCH", "/purchases/p1", 200, purchaseJson("p1"));
        secrets.values[AuthController::accessTokenKey] = QStringLiteral("tok");
        secrets.values[AuthController::refreshTokenKey] = QStringLiteral("refresh");
        runTask(auth.bootstrap());
        server.clearRequests();
    }

    ~PurchaseServer() { sharedNetworkAccessManager().clearConnectionCache(); }

    ApiClient api() const { return ApiClient(createResilientClient(), server.baseUrl()); }

    int count(const QString &method, const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.method == method && r.path == path;
        return n;
    }

    // The body of the last request to method and path, parsed; null when none was sent.
    nlohmann::ordered_json lastBody(const QString &method, const QString &path) const
    {
        nlohmann::ordered_json body;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == method && r.path == path)
                body = nlohmann::ordered_json::parse(r.body.toStdString());
        }
        return body;
    }
};
