#pragma once

#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "core/products/product_models.h"
#include "core/quotations/quotation_cart_controller.h"
#include "core/quotations/quotations_list_controller.h"
#include "support/bill_json.h"
#include "support/in_memory_secure_store.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_server.h"

#include <QTest>

// A signed-in member on a test server, with the list and cart controllers of one collection.
struct QuotationsFixture {
    TestServer server;
    ServerGate gate;
    InMemorySecureStore secrets;
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), secrets};
    std::unique_ptr<QuotationsListController> list;
    std::unique_ptr<QuotationCartController> cart;

    explicit QuotationsFixture(const QString &basePath = QStringLiteral("/quotations"))
    {
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        secrets.values[AuthController::accessTokenKey] = QStringLiteral("tok");
        secrets.values[AuthController::refreshTokenKey] = QStringLiteral("refresh");
        runTask(auth.bootstrap());
        server.clearRequests();
        list = std::make_unique<QuotationsListController>(
            QuotationRepository(ApiClient(createResilientClient(), server.baseUrl()), basePath), auth);
        cart = std::make_unique<QuotationCartController>(
            QuotationRepository(ApiClient(createResilientClient(), server.baseUrl()), basePath),
            ProductRepository(ApiClient(createResilientClient(), server.baseUrl())), auth);
    }

    ~QuotationsFixture()
    {
        gate.open();
        list.reset();
        cart.reset();
        sharedNetworkAccessManager().clearConnectionCache();
    }

    // The requests with method, as sent.
    std::vector<RecordedRequest> sent(const QString &method) const
    {
        std::vector<RecordedRequest> out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == method)
                out.push_back(r);
        }
        return out;
    }
};

// A pending quotation of ₹1180 as the back-end sends it.
inline Json quotationJson(const std::string &id, const std::string &number)
{
    Json bill = billJson(id, number);
    bill["type"] = "QUOTATION";
    bill["grandTotal"] = 1180;
    bill["paidAmount"] = 0;
    bill["dueAmount"] = 1180;
    bill["paymentStatus"] = "DUE";
    bill["convertedToBillId"] = nullptr;
    return bill;
}

inline QByteArray quotationPage(std::vector<std::string> ids, long long total)
{
    Json items = Json::array();
    for (const std::string &id : ids)
        items.push_back(quotationJson(id, "QT-" + id));
    return QByteArray::fromStdString(Json{{"items", items}, {"total", total}}.dump());
}

inline Product productNamed(const QString &id, const QString &name, double price)
{
    Product product;
    product.id = id;
    product.name = name;
    product.sellingPrice = price;
    return product;
}

inline QByteArray productPageJson(const QString &id, const QString &name)
{
    return QStringLiteral(R"({"items":[{"id":"%1","name":"%2","purchasePrice":1,"sellingPrice":2,"stockQty":3,)"
                          R"("isActive":true,"isLowStock":false,"isNegativeStock":false}],"total":1})")
        .arg(id, name)
        .toUtf8();
}
