#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "core/products/product_controller.h"

#include "support/in_memory_secure_store.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_server.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

std::string productJson(const std::string &id, const std::string &name)
{
    return R"({"id":")" + id + R"(","name":")" + name
        + R"(","sku":null,"hsnSacCode":null,"categoryId":null,"unitId":null,"taxGroupId":null,"barcode":null,)"
          R"("purchasePrice":1,"sellingPrice":2,"stockQty":3,"lowStockThreshold":null,"isActive":true,)"
          R"("isLowStock":false,"isNegativeStock":false})";
}

std::string productListPageJson(const std::string &id, const std::string &name, int total)
{
    return R"({"items":[)" + productJson(id, name) + R"(],"total":)" + std::to_string(total) + "}";
}

const char *const categoryTreeJson = R"([{"id":"c1","name":"Food","parentId":null,"children":[
    {"id":"c2","name":"Snacks","parentId":"c1","children":[{"id":"c9","name":"Chips","parentId":"c2"}]},
    {"id":"c3","name":"Drinks","parentId":"c1","children":null}]},
    {"id":"c4","name":"Tools","parentId":null}])";

void productReply(httplib::Response &res, int status, const std::string &body)
{
    res.status = status;
    res.set_content(body, "application/json");
}

// A signed-in controller on the test server, answering the three loads with one product, one unit
// and the tree above unless a test says otherwise.
struct ProductControllerFixture {
    TestServer server;
    ServerGate gate; // after the server, so it opens before the server stops
    InMemorySecureStore store;
    ApiClient api{createResilientClient(), server.baseUrl()};
    AuthController auth{AuthRepository(api), store};
    std::unique_ptr<ProductController> controller;

    ProductControllerFixture()
    {
        store.values[AuthController::accessTokenKey] = QStringLiteral("a1");
        store.values[AuthController::refreshTokenKey] = QStringLiteral("r1");
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in","name":null})");
        runTask(auth.bootstrap());
        server.onJson("GET", "/products", 200, QByteArray::fromStdString(productListPageJson("p1", "Tata Salt", 1)));
        server.onJson("GET", "/units", 200, R"([{"id":"u1","name":"kg"}])");
        server.onJson("GET", "/categories", 200, categoryTreeJson);
        controller = std::make_unique<ProductController>(ProductRepository(api), CategoryRepository(api), auth);
        server.clearRequests();
    }

    QStringList targets() const
    {
        QStringList list;
        for (const auto &r : server.requests())
            list << r.method + QLatin1Char(' ') + QString::fromUtf8(r.target);
        return list;
    }

    QStringList productNames() const
    {
        QStringList names;
        for (const Product &p : controller->items())
            names << p.name;
        return names;
    }
};

} // namespace

class ProductControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void loadFetchesProductsUnitsAndTreeInTurn()
    {
        ProductControllerFixture f;
        QSignalSpy changed(f.controller.get(), &ProductController::changed);
        runTask(f.controller->load());
        QCOMPARE(f.targets(), QStringList({"GET /products", "GET /units", "GET /categories"}));
        QCOMPARE(f.productNames(), QStringList{"Tata Salt"});
        QCOMPARE(f.controller->total(), 1);
        QCOMPARE(f.controller->units(), QList<ProductUnit>({{"u1", "kg"}}));
        QCOMPARE(f.controller->categories().size(), 2);
        QVERIFY(!f.controller->isLoading());
        QVERIFY(!f.controller->error());
        QCOMPARE(changed.count(), 2); // loading, loaded
    }

    void searchAndFilterGoIntoTheQuery_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("category"); // empty: no filter
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("neither") << QString() << QString() << QByteArray("/products");
        QTest::newRow("search") << "tea cup" << QString() << QByteArray("/products?search=tea+cup");
        QTest::newRow("both") << "a&b" << "c 1" << QByteArray("/products?search=a%26b&categoryId=c+1");
        QTest::newRow("filter") << QString() << "c1" << QByteArray("/products?categoryId=c1");
    }

    void searchAndFilterGoIntoTheQuery()
    {
        QFETCH(QString, search);
        QFETCH(QString, category);
        QFETCH(QByteArray, target);
        ProductControllerFixture f;
        runTask(f.controller->filterByCategory(category.isEmpty() ? std::nullopt : std::optional(category)));
        f.server.clearRequests();
        runTask(f.controller->search(search));
        QCOMPARE(f.server.requests().front().target, target);
        QCOMPARE(f.controller->searchText(), search);
    }

    // A failed step keeps everything from the last good load and sends nothing after it.
    void failedStepReplacesNothing_data()
    {
        QTest::addColumn<QString>("failingPath");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("requestsSent");
        QTest::newRow("products refused") << "/products" << 422 << R"({"message":"Bad search"})" << "Bad search" << 1;
        QTest::newRow("units after products") << "/units" << 500 << R"({"message":"Units are down"})"
                                              << "Units are down" << 2;
        QTest::newRow("tree malformed") << "/categories" << 200 << R"([{"id":1}])"
                                        << "Something went wrong. Please try again." << 3;
    }

    void failedStepReplacesNothing()
    {
        QFETCH(QString, failingPath);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, error);
        QFETCH(int, requestsSent);
        ProductControllerFixture f;
        runTask(f.controller->load());
        const QList<Category> tree = f.controller->categories();

        f.server.onJson("GET", "/products", 200, QByteArray::fromStdString(productListPageJson("p2", "Amul Butter", 7)));
        f.server.onJson("GET", "/units", 200, R"([{"id":"u2","name":"box"}])");
        f.server.onJson("GET", "/categories", 200, "[]");
        f.server.onJson("GET", failingPath, status, body.toUtf8());
        f.server.clearRequests();
        runTask(f.controller->load());

        QCOMPARE(f.server.requestCount(), requestsSent);
        QCOMPARE(f.controller->error(), error);
        QCOMPARE(f.productNames(), QStringList{"Tata Salt"});
        QCOMPARE(f.controller->total(), 1);
        QCOMPARE(f.controller->units(), QList<ProductUnit>({{"u1", "kg"}}));
        QCOMPARE(f.controller->categories(), tree);
        QVERIFY(!f.controller->isLoading());
    }

    void categoryOptionsListTwoLevels()
    {
        ProductControllerFixture f;
        runTask(f.controller->load());
        const QList<CategoryOption> expected{
            {"c1", "Food"}, {"c2", "Food > Snacks"}, {"c3", "Food > Drinks"}, {"c4", "Tools"}};
        QCOMPARE(f.controller->categoryOptions(), expected);
    }

    // Overlapping searches: only the latest request's page shows, and only it clears the loading
    // flag, whichever reply arrives first.
    void latestSearchWins_data()
    {
        QTest::addColumn<bool>("olderAnswersFirst");
        QTest::newRow("older answers last") << false;
        QTest::newRow("older answers first") << true;
    }

    void latestSearchWins()
    {
        QFETCH(bool, olderAnswersFirst);
        ProductControllerFixture f;
        ServerGate older;
        ServerGate newer;
        f.server.on("GET", "/products", [&](const httplib::Request &req, httplib::Response &res) {
            const bool isOlder = req.get_param_value("search") == "a";
            (isOlder ? older : newer).wait();
            productReply(res, 200, isOlder ? productListPageJson("p1", "Atta", 40) : productListPageJson("p2", "Abhi Pickle", 2));
        });

        const auto first = startTask(f.controller->search(QStringLiteral("a")));
        QTRY_COMPARE(older.waiting(), 1);
        const auto second = startTask(f.controller->search(QStringLiteral("ab")));
        QTRY_COMPARE(newer.waiting(), 1);

        (olderAnswersFirst ? older : newer).open();
        QTRY_VERIFY((olderAnswersFirst ? first : second)->finished);
        if (olderAnswersFirst) {
            QVERIFY(f.controller->isLoading());
            QVERIFY(f.controller->items().isEmpty());
        }
        (olderAnswersFirst ? newer : older).open();
        QTRY_VERIFY(first->finished && second->finished);

        QCOMPARE(f.productNames(), QStringList{"Abhi Pickle"});
        QCOMPARE(f.controller->total(), 2);
        QVERIFY(!f.controller->isLoading());
        // The superseded load stopped at its first reply.
        int unitRequests = 0;
        for (const auto &r : f.server.requests())
            unitRequests += r.path == QLatin1String("/units");
        QCOMPARE(unitRequests, 1);
    }

    void refusedMutationKeepsListsAndNotifiesOnce()
    {
        ProductControllerFixture f;
        runTask(f.controller->load());
        f.server.onJson("POST", "/units", 422, R"({"message":"Unit kg already exists"})");
        f.server.clearRequests();
        QSignalSpy changed(f.controller.get(), &ProductController::changed);

        const auto outcome = runTask(f.controller->createUnit(QStringLiteral("KG"), QStringLiteral("k1")));

        QCOMPARE(*outcome.value, false);
        QCOMPARE(f.controller->error(), QStringLiteral("Unit kg already exists"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.targets(), QStringList{"POST /units"});
        QCOMPARE(f.productNames(), QStringList{"Tata Salt"});
    }

    void mutationsReloadOnSuccess_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("request");
        QTest::newRow("create unit") << 0 << "POST /units";
        QTest::newRow("delete product") << 1 << "DELETE /products/p%2F1";
        QTest::newRow("create product") << 2 << "POST /products";
        QTest::newRow("update product") << 3 << "PATCH /products/p1";
    }

    void mutationsReloadOnSuccess()
    {
        QFETCH(int, which);
        QFETCH(QString, request);
        ProductControllerFixture f;
        f.server.onJson("POST", "/units", 201, R"({"id":"u9","name":"dozen"})");
        f.server.onJson("DELETE", "/products/p/1", 200, R"({"ok":true})");
        f.server.onJson("POST", "/products", 201, QByteArray::fromStdString(productJson("p9", "Maggi")));
        f.server.onJson("PATCH", "/products/p1", 200, QByteArray::fromStdString(productJson("p1", "Maggi")));
        f.server.onJson("GET", "/units", 500, R"({"message":"old error"})");
        runTask(f.controller->load());
        QVERIFY(f.controller->error());
        f.server.onJson("GET", "/units", 200, R"([{"id":"u1","name":"kg"}])");
        f.server.clearRequests();

        const ProductInput maggi = ProductInput::quick(QStringLiteral("Maggi"), 10, 14);
        QCoro::Task<bool> task = which == 0 ? f.controller->createUnit(QStringLiteral("dozen"), QStringLiteral("k1"))
            : which == 1                    ? f.controller->deleteProduct(QStringLiteral("p/1"))
            : which == 2                    ? f.controller->createProduct(maggi, QStringLiteral("k2"))
                                            : f.controller->updateProduct(QStringLiteral("p1"), maggi, 3);
        const auto outcome = runTask(std::move(task));

        QCOMPARE(*outcome.value, true);
        QVERIFY(!f.controller->error());
        QCOMPARE(f.targets(), QStringList({request, "GET /products", "GET /units", "GET /categories"}));
        QCOMPARE(f.productNames(), QStringList{"Tata Salt"});
    }

    void transportFailureGivesTheGenericText()
    {
        ProductControllerFixture f;
        f.server.stop();
        runTask(f.controller->load());
        QCOMPARE(f.controller->error(), QStringLiteral("Something went wrong. Please try again."));
        QVERIFY(!f.controller->isLoading());
    }

    void controllerMayGoWhileLoading()
    {
        ProductControllerFixture f;
        f.server.on("GET", "/products", [&](const httplib::Request &, httplib::Response &res) {
            f.gate.wait();
            productReply(res, 200, productListPageJson("p1", "Atta", 1));
        });
        const auto load = startTask(f.controller->load());
        QTRY_COMPARE(f.gate.waiting(), 1);
        f.controller.reset();
        f.gate.open();
        QTRY_VERIFY(load->finished);
        QVERIFY(!load->failed());
        QCOMPARE(f.server.requestCount(), 1);
    }
};

TESSALY_GUILESS_TEST(ProductControllerTest)
#include "test_product_controller.moc"
