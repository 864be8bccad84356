#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/api/type_error.h"
#include "core/auth/auth_controller.h"
#include "core/categories/category_controller.h"

#include "support/in_memory_secure_store.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_server.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using CategoryCall = std::function<QCoro::Task<>(const CategoryRepository &)>;

const QByteArray treeJson = R"([{"id":"c1","name":"Food","parentId":null,"children":[
    {"id":"c2","name":"Snacks","parentId":"c1","children":[]}]},{"id":"c4","name":"Tools","parentId":null}])";

// A signed-in controller on the test server.
struct CategoriesFixture {
    TestServer server;
    InMemorySecureStore store;
    ApiClient api{createResilientClient(), server.baseUrl()};
    AuthController auth{AuthRepository(api), store};
    std::unique_ptr<CategoryController> controller;

    CategoriesFixture()
    {
        store.values[AuthController::accessTokenKey] = QStringLiteral("a1");
        store.values[AuthController::refreshTokenKey] = QStringLiteral("r1");
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in","name":null})");
        runTask(auth.bootstrap());
        server.onJson("GET", "/categories", 200, treeJson);
        controller = std::make_unique<CategoryController>(CategoryRepository(api), auth);
        server.clearRequests();
    }

    QStringList targets() const
    {
        QStringList list;
        for (const auto &r : server.requests())
            list << r.method + QLatin1Char(' ') + QString::fromUtf8(r.target);
        return list;
    }
};

} // namespace

Q_DECLARE_METATYPE(CategoryCall)

class CategoriesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void parsing_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("children"); // -1: refused
        QTest::newRow("no children key") << QByteArray(R"({"id":"c1","name":"Food"})") << 0;
        QTest::newRow("null children") << QByteArray(R"({"id":"c1","name":"Food","children":null})") << 0;
        QTest::newRow("two children")
            << QByteArray(R"({"id":"c1","name":"Food","parentId":null,"children":[{"id":"c2","name":"A"},{"id":"c3","name":"B"}]})")
            << 2;
        QTest::newRow("third level")
            << QByteArray(R"({"id":"c1","name":"Food","children":[{"id":"c2","name":"A","children":[{"id":"c3","name":"B"}]}]})")
            << 1;
        QTest::newRow("numeric parent id") << QByteArray(R"({"id":"c1","name":"Food","parentId":4})") << -1;
        QTest::newRow("children not a list") << QByteArray(R"({"id":"c1","name":"Food","children":{}})") << -1;
        QTest::newRow("bad grandchild")
            << QByteArray(R"({"id":"c1","name":"Food","children":[{"id":"c2","name":"A","children":[{"id":3,"name":"B"}]}]})")
            << -1;
        QTest::newRow("no name") << QByteArray(R"({"id":"c1"})") << -1;
    }

    void parsing()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, children);
        try {
            const Category category = Category::fromJson(Json::parse(json.toStdString()));
            QVERIFY2(children >= 0, "parsed");
            QCOMPARE(category.children.size(), children);
            if (QTest::currentDataTag() == QByteArray("third level"))
                QCOMPARE(category.children.front().children.front().name, QStringLiteral("B"));
        } catch (const TypeError &) {
            QVERIFY2(children < 0, "refused");
        }
    }

    void requests_data()
    {
        QTest::addColumn<CategoryCall>("call");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("tree") << CategoryCall([](const CategoryRepository &r) { return ignoring(r.getTree("t")); })
                              << "GET /categories" << QByteArray();
        QTest::newRow("top level: name only")
            << CategoryCall([](const CategoryRepository &r) { return ignoring(r.create("t", "Food", std::nullopt, "k1")); }) << "POST /categories"
            << QByteArray(R"({"name":"Food"})");
        QTest::newRow("under a parent")
            << CategoryCall([](const CategoryRepository &r) { return ignoring(r.create("t", "Snacks", QStringLiteral("c1"), "k1")); })
            << "POST /categories" << QByteArray(R"({"name":"Snacks","parentId":"c1"})");
        QTest::newRow("rename")
            << CategoryCall([](const CategoryRepository &r) { return ignoring(r.rename("t", "c/1", "Grocery")); })
            << "PATCH /categories/c%2F1" << QByteArray(R"({"name":"Grocery"})");
        QTest::newRow("delete") << CategoryCall([](const CategoryRepository &r) { return r.remove("t", "c 1"); })
                                << "DELETE /categories/c%201" << QByteArray();
    }

    void requests()
    {
        QFETCH(CategoryCall, call);
        QFETCH(QString, request);
        QFETCH(QByteArray, body);
        TestServer server;
        server.setFallback([](const httplib::Request &, httplib::Response &res) { res.status = 204; });
        const CategoryRepository repository(ApiClient(createResilientClient(), server.baseUrl()));
        const auto outcome = runTask(call(repository));
        if (QTest::currentDataTag() == QByteArray("tree")) // an empty body is an empty tree
            QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        const RecordedRequest sent = server.lastRequest();
        QCOMPARE(sent.method + QLatin1Char(' ') + QString::fromUtf8(sent.target), request);
        QCOMPARE(sent.body, body);
        QCOMPARE(sent.header("Authorization"), QByteArray("Bearer t"));
    }

    void loadAndFailedReload()
    {
        CategoriesFixture f;
        runTask(f.controller->load());
        QCOMPARE(f.controller->categories().size(), 2);
        QCOMPARE(f.controller->categories().front().children.front().name, QStringLiteral("Snacks"));
        QVERIFY(!f.controller->error());

        f.server.onJson("GET", "/categories", 503, R"({"message":"Service unavailable"})");
        runTask(f.controller->load());
        QCOMPARE(f.controller->error(), QStringLiteral("Service unavailable"));
        QCOMPARE(f.controller->categories().size(), 2);
        QVERIFY(!f.controller->isLoading());
    }

    // A tree that never loaded stays empty with the error set, so the screen can tell a failure
    // from an empty shop.
    void failedFirstLoadIsAnErrorNotAnEmptyTree()
    {
        CategoriesFixture f;
        f.server.stop();
        runTask(f.controller->load());
        QVERIFY(f.controller->categories().isEmpty());
        QCOMPARE(f.controller->error(), QStringLiteral("Something went wrong. Please try again."));
    }

    void refusedRenameKeepsTreeAndNotifiesOnce()
    {
        CategoriesFixture f;
        runTask(f.controller->load());
        f.server.onJson("PATCH", "/categories/c1", 422, R"({"message":"A category named Tools already exists"})");
        f.server.clearRequests();
        QSignalSpy changed(f.controller.get(), &CategoryController::changed);
        const auto outcome = runTask(f.controller->renameCategory(QStringLiteral("c1"), QStringLiteral("Tools")));
        QCOMPARE(*outcome.value, false);
        QCOMPARE(f.controller->error(), QStringLiteral("A category named Tools already exists"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(f.targets(), QStringList{"PATCH /categories/c1"});
        QCOMPARE(f.controller->categories().front().name, QStringLiteral("Food"));
    }

    void successfulChangesReload_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("request");
        QTest::newRow("create") << 0 << "POST /categories";
        QTest::newRow("rename to the same name") << 1 << "PATCH /categories/c1";
        QTest::newRow("delete") << 2 << "DELETE /categories/c1";
    }

    void successfulChangesReload()
    {
        QFETCH(int, which);
        QFETCH(QString, request);
        CategoriesFixture f;
        f.server.onJson("POST", "/categories", 201, R"({"id":"c7","name":"Dairy","parentId":"c1"})");
        f.server.onJson("PATCH", "/categories/c1", 200, R"({"id":"c1","name":"Food","parentId":null})");
        f.server.onJson("DELETE", "/categories/c1", 204, "");
        QCoro::Task<bool> task = which == 0 ? f.controller->createCategory(QStringLiteral("Dairy"), QStringLiteral("c1"), QStringLiteral("k1"))
            : which == 1                    ? f.controller->renameCategory(QStringLiteral("c1"), QStringLiteral("Food"))
                                            : f.controller->deleteCategory(QStringLiteral("c1"));
        const auto outcome = runTask(std::move(task));
        QCOMPARE(*outcome.value, true);
        QCOMPARE(f.targets(), QStringList({request, "GET /categories"}));
        QCOMPARE(f.controller->categories().size(), 2);
    }

    void olderTreeReplyIsDropped_data()
    {
        QTest::addColumn<bool>("newerFirst");
        QTest::newRow("newer reply first, older last") << true;
        QTest::newRow("older reply first") << false;
    }

    // The reply of a superseded load is dropped whenever it arrives: after the newer one it does
    // not replace the newer tree, before it it does not end the newer load.
    void olderTreeReplyIsDropped()
    {
        QFETCH(bool, newerFirst);
        CategoriesFixture f;
        ServerGate older;
        ServerGate newer;
        std::atomic<int> served = 0;
        f.server.on("GET", "/categories", [&](const httplib::Request &, httplib::Response &res) {
            const bool first = served++ == 0;
            (first ? older : newer).wait();
            res.status = 200;
            res.set_content(first ? R"([{"id":"old","name":"Old"}])" : treeJson.toStdString(), "application/json");
        });
        const auto first = startTask(f.controller->load());
        QTRY_COMPARE(older.waiting(), 1);
        const auto second = startTask(f.controller->load());
        QTRY_COMPARE(newer.waiting(), 1);

        if (newerFirst) {
            newer.open();
            QTRY_VERIFY(second->finished);
            QCOMPARE(f.controller->categories().size(), 2);
            QVERIFY(!f.controller->isLoading());
            older.open();
            QTRY_VERIFY(first->finished);
        } else {
            older.open();
            QTRY_VERIFY(first->finished);
            QVERIFY(f.controller->categories().isEmpty());
            QVERIFY(f.controller->isLoading());
            newer.open();
            QTRY_VERIFY(second->finished);
        }
        QCOMPARE(f.controller->categories().size(), 2);
        QCOMPARE(f.controller->categories().front().id, QStringLiteral("c1"));
        QVERIFY(!f.controller->isLoading());
    }
};

TESSALY_GUILESS_TEST(CategoriesTest)
#include "test_categories.moc"
