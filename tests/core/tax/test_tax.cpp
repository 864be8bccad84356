/*
 * Checks tax rules and groups from the JSON on the wire up to the controller that a screen would
 * use, against a local HTTP test server with canned replies. The lower tests call the parser and
 * the repository directly and compare exact bodies and request targets. The controller tests start
 * from a fixture that is already signed in, change one or more replies, run an action and then
 * look at both the requests sent and the state left behind. The search test also holds replies
 * back to force them out of order.
 */
#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/api/type_error.h"
#include "core/auth/auth_controller.h"
#include "core/tax/tax_controller.h"
#include "dev_backend/dev_backend.h"

#include "support/in_memory_secure_store.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QTest>

#include <atomic>
#include <memory>

namespace {

const QByteArray taxGroupsJson = R"([{"id":"g1","name":"Sweets"},{"id":"g2","name":"Gold"}])";
// A single store default whose unused fields are null, so a normal load also covers null ids and a
// null name.
const QByteArray taxRulesJson =
    R"([{"id":"r1","scope":"STORE_DEFAULT","categoryId":null,"productId":null,"taxGroupId":null,"name":null,)"
    R"("cgstPercent":9,"sgstPercent":9,"igstPercent":18}])";
// Drinks nests Juice, and Snacks has no children key at all, which must read the same as an empty
// list.
const QByteArray taxTreeJson = R"([{"id":"c1","name":"Drinks","parentId":null,"children":[)"
                               R"({"id":"c2","name":"Juice","parentId":"c1","children":[]}]},)"
                               R"({"id":"c3","name":"Snacks","parentId":null}])";

// A signed-in tax controller on the test server, which answers the three lists.
struct TaxFixture {
    // The order of the members matters: api needs the server's address, and auth needs api and
    // store. Destruction runs in reverse, so the controller goes first and the server last.
    TestServer server;
    InMemorySecureStore store;
    ApiClient api{createResilientClient(), server.baseUrl()};
    AuthController auth{AuthRepository(api), store};
    // Held by pointer because it is created in the constructor's body, after sign-in has finished.
    std::unique_ptr<TaxController> controller;

    TaxFixture()
    {
        // The tokens must be in the store before bootstrap runs, which then finds a saved session
        // and needs an answer from /auth/me.
        store.values[AuthController::accessTokenKey] = QStringLiteral("a1");
        store.values[AuthController::refreshTokenKey] = QStringLiteral("r1");
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in","name":null})");
        runTask(auth.bootstrap());
        server.onJson("GET", "/tax-groups", 200, taxGroupsJson);
        server.onJson("GET", "/tax-rules", 200, taxRulesJson);
        server.onJson("GET", "/categories", 200, taxTreeJson);
        controller = std::make_unique<TaxController>(TaxRepository(api), CategoryRepository(api),
                                                     ProductRepository(api), auth);
        // Forgets the sign-in request, so targets() lists just what the test itself caused.
        server.clearRequests();
    }

    // Gives method and target in order of arrival, such as "GET /tax-groups", so one comparison
    // covers which calls were made, how many and in what order.
    QStringList targets() const
    {
        QStringList list;
        for (const auto &r : server.requests())
            list << r.method + QLatin1Char(' ') + QString::fromUtf8(r.target);
        return list;
    }
};

// Builds a page with one product. Both %1 marks take the name, so "ab" gives id p_ab and name ab.
// The name is inserted without JSON escaping and must not contain quotes or backslashes.
QByteArray taxProductPage(const QString &name)
{
    return QStringLiteral(R"({"items":[{"id":"p_%1","name":"%1","sku":null,"hsnSacCode":null,"categoryId":null,)"
                          R"("unitId":null,"taxGroupId":null,"purchasePrice":1,"sellingPrice":2,"stockQty":3,)"
                          R"("lowStockThreshold":null,"isActive":true,"isLowStock":false,"isNegativeStock":false,)"
                          R"("barcode":null}],"total":1})")
        .arg(name)
        .toUtf8();
}

// Sets the scope alone; whatever a test leaves unset is expected to be missing from the body.
CreateTaxRuleInput taxInput(const QString &scope)
{
    CreateTaxRuleInput input;
    input.scope = scope;
    return input;
}

} // namespace

Q_DECLARE_METATYPE(CreateTaxRuleInput)

class TaxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // The body goes out in a fixed order; only the target of the scope is sent, whatever else
    // the dialog still holds.
    void ruleBody_data()
    {
        QTest::addColumn<CreateTaxRuleInput>("input");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("store default with nothing") << taxInput(TaxScope::storeDefault)
                                                    << QByteArray(R"({"scope":"STORE_DEFAULT"})");
        // Holds a product, a group and a category id together, as after switching scope in the
        // dialog; just the category id may go out.
        CreateTaxRuleInput category = taxInput(TaxScope::category);
        category.productId = QStringLiteral("p1");
        category.taxGroupId = QStringLiteral("g1");
        category.categoryId = QStringLiteral("c2");
        category.name = QStringLiteral("GST 18");
        category.cgstPercent = 9;
        category.sgstPercent = 9;
        // An explicit zero is sent as 0.0, unlike a rate that was never set, which is left out.
        category.igstPercent = 0;
        QTest::newRow("category, a product chosen earlier")
            << category
            << QByteArray(R"({"scope":"CATEGORY","categoryId":"c2","name":"GST 18","cgstPercent":9.0,)"
                          R"("sgstPercent":9.0,"igstPercent":0.0})");
        // The copy still carries all three ids, so changing the scope is enough to change which
        // one is sent.
        CreateTaxRuleInput product = category;
        product.scope = TaxScope::product;
        // An empty name drops the key instead of sending an empty string, and the reset IGST rate
        // below drops its key too.
        product.name.clear();
        product.cgstPercent = 2.5;
        product.igstPercent.reset();
        QTest::newRow("product, no label")
            << product << QByteArray(R"({"scope":"PRODUCT","productId":"p1","cgstPercent":2.5,"sgstPercent":9.0})");
        // The blank in the id stays as it is inside JSON; percent-encoding belongs to paths.
        CreateTaxRuleInput group = taxInput(TaxScope::group);
        group.taxGroupId = QStringLiteral("g 1");
        group.igstPercent = 0.25;
        QTest::newRow("group") << group << QByteArray(R"({"scope":"GROUP","taxGroupId":"g 1","igstPercent":0.25})");
        // A missing target is not refused on this side: the body goes out without the id, and the
        // judgement is left to the server.
        CreateTaxRuleInput untargeted = taxInput(TaxScope::category);
        QTest::newRow("category without its id") << untargeted << QByteArray(R"({"scope":"CATEGORY"})");
    }

    void ruleBody()
    {
        QFETCH(CreateTaxRuleInput, input);
        QFETCH(QByteArray, body);
        TestServer server;
        server.onJson("POST", "/tax-rules", 201,
                      R"({"id":"r9","scope":"STORE_DEFAULT","cgstPercent":0,"sgstPercent":0,"igstPercent":0})");
        const TaxRepository repository(ApiClient(createResilientClient(), server.baseUrl()));
        const auto outcome = runTask(repository.createRule(QStringLiteral("t"), input, QStringLiteral("k1")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        // Compares raw bytes, so the order of keys and the number format (9.0, not 9) are part of
        // the check.
        QCOMPARE(server.lastRequest().body, body);
    }

    void ruleParsing_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        // An unfinished object that ends in a comma; each row adds the remaining fields and the
        // closing brace.
        const QByteArray head = R"({"id":"r1","scope":"CATEGORY","categoryId":"c2","name":"GST 18",)";
        // Whole numbers in JSON must be accepted for rates that are held as doubles.
        QTest::newRow("whole numbers") << head + R"("cgstPercent":18,"sgstPercent":0,"igstPercent":0})" << true;
        QTest::newRow("product id null")
            << head + R"("productId":null,"cgstPercent":18,"sgstPercent":0,"igstPercent":0})" << true;
        QTest::newRow("cgst missing") << head + R"("sgstPercent":0,"igstPercent":0})" << false;
        QTest::newRow("cgst null") << head + R"("cgstPercent":null,"sgstPercent":0,"igstPercent":0})" << false;
        // Text is not converted to a number, even when it looks like one.
        QTest::newRow("cgst as text") << head + R"("cgstPercent":"9","sgstPercent":0,"igstPercent":0})" << false;
        // An optional id may be null or absent, but a value of another type is still an error.
        QTest::newRow("product id a number")
            << head + R"("productId":5,"cgstPercent":18,"sgstPercent":0,"igstPercent":0})" << false;
        QTest::newRow("no scope") << QByteArray(R"({"id":"r1","cgstPercent":1,"sgstPercent":1,"igstPercent":1})")
                                  << false;
    }

    void ruleParsing()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        // Both outcomes are checked: a row that should be refused fails on the line after parsing,
        // and one that should parse fails in the handler. Catching TypeError alone means another
        // kind of exception does not pass as a refusal.
        try {
            const TaxRule rule = TaxRule::fromJson(Json::parse(json.toStdString()));
            QVERIFY2(accepted, "parsed");
            // The accepted rows all carry these same values, so they need no column of their own.
            QCOMPARE(rule.cgstPercent, 18.0);
            QCOMPARE(rule.categoryId, QStringLiteral("c2"));
            QCOMPARE(rule.name, QStringLiteral("GST 18"));
        } catch (const TypeError &) {
            QVERIFY2(!accepted, "refused");
        }
    }

    void requests()
    {
        TestServer server;
        // Answers whatever is asked with 204 and no body, so the test needs no route for each
        // call.
        server.setFallback([](const httplib::Request &, httplib::Response &res) { res.status = 204; });
        const TaxRepository repository(ApiClient(createResilientClient(), server.baseUrl()));
        // Empty bodies read as empty lists.
        const auto rules = runTask(repository.listRules(QStringLiteral("t")));
        QVERIFY2(!rules.failed(), qPrintable(rules.errorText()));
        QVERIFY(rules.value->isEmpty());
        const auto groups = runTask(repository.listGroups(QStringLiteral("t")));
        QVERIFY2(!groups.failed(), qPrintable(groups.errorText()));
        QVERIFY(groups.value->isEmpty());
        // The slash in the id must arrive as %2F; left bare it would add a path segment and
        // address something else.
        runTask(repository.deleteRule(QStringLiteral("t"), QStringLiteral("r/1")));
        runTask(repository.deleteGroup(QStringLiteral("t"), QStringLiteral("g 1")));
        // An empty reply holds no group to read, so the result is set aside and the request alone
        // is checked.
        runTask(ignoring(repository.createGroup(QStringLiteral("t"), QStringLiteral("Sweets"), QStringLiteral("k1"))));
        QStringList sent;
        for (const RecordedRequest &request : server.requests())
            sent << request.method + QLatin1Char(' ') + QString::fromUtf8(request.target);
        QCOMPARE(sent, QStringList({"GET /tax-rules", "GET /tax-groups", "DELETE /tax-rules/r%2F1",
                                    "DELETE /tax-groups/g%201", "POST /tax-groups"}));
        QCOMPARE(server.lastRequest().body, QByteArray(R"({"name":"Sweets"})"));
        // The first argument of each repository call is the access token, sent as a bearer header.
        QCOMPARE(server.lastRequest().header("Authorization"), QByteArray("Bearer t"));
    }

    void loadReadsTheThreeListsInTurn()
    {
        TaxFixture f;
        runTask(f.controller->load());
        // The order is fixed because the lists are read one after another; the failure tests below
        // rely on it.
        QCOMPARE(f.targets(), QStringList({"GET /tax-groups", "GET /tax-rules", "GET /categories"}));
        QCOMPARE(f.controller->groups().size(), 2);
        QCOMPARE(f.controller->rules().front().igstPercent, 18.0);
        QVERIFY(!f.controller->errorMessage());
        QVERIFY(!f.controller->isLoading());
        // The tree is flattened with parents before their children, and a nested entry carries its
        // full path, so c2 reads "Drinks > Juice".
        const QList<CategoryOption> expected{{"c1", "Drinks"}, {"c2", "Drinks > Juice"}, {"c3", "Snacks"}};
        QCOMPARE(f.controller->categoryOptions(), expected);
    }

    // One list failing keeps all three as they were: no rules of a new load beside groups of the
    // last.
    void failedLoadIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("failing");
        // Shows where a load stops: after a failure the lists that follow are not requested.
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("message");
        // The server's own message is shown as it came, and the categories are not asked for.
        QTest::newRow("rules refused") << "/tax-rules" << QStringList({"GET /tax-groups", "GET /tax-rules"})
                                       << "Rules are resting";
        // The status is 200 but the body is an object where a list is due, so there is no server
        // text and a general message is used.
        QTest::newRow("categories malformed")
            << "/categories" << QStringList({"GET /tax-groups", "GET /tax-rules", "GET /categories"})
            << "Something went wrong. Please try again.";
    }

    void failedLoadIsAllOrNothing()
    {
        QFETCH(QString, failing);
        QFETCH(QStringList, sent);
        QFETCH(QString, message);
        TaxFixture f;
        // A first, successful load supplies the old values that the failed one must leave alone.
        runTask(f.controller->load());
        // The groups answer well with new content, so a controller that stored each list on
        // arrival would show g9 beside the old rule.
        f.server.onJson("GET", "/tax-groups", 200, R"([{"id":"g9","name":"New"}])");
        if (failing == QLatin1String("/tax-rules"))
            f.server.onJson("GET", failing, 503, R"({"message":"Rules are resting"})");
        else
            f.server.onJson("GET", failing, 200, R"({"not":"a list"})");
        f.server.clearRequests();
        runTask(f.controller->load());
        QCOMPARE(f.targets(), sent);
        QCOMPARE(f.controller->errorMessage(), message);
        QCOMPARE(f.controller->groups().front().id, QStringLiteral("g1"));
        QCOMPARE(f.controller->rules().size(), 1);
        // Two top-level entries, c1 and c3; Juice is nested under c1 and not counted here.
        QCOMPARE(f.controller->categories().size(), 2);
        QVERIFY(!f.controller->isLoading());
    }

    // A change that was made answers true even when the reload after it fails; that failure's
    // text stands.
    void madeChangeWithFailedReloadIsTrue()
    {
        TaxFixture f;
        f.server.onJson("POST", "/tax-groups", 201, R"({"id":"g3","name":"Toys"})");
        // The create succeeds and so does the reload of the groups; the failure comes at the
        // rules, which is why the categories are not requested.
        f.server.onJson("GET", "/tax-rules", 500, R"({"message":"Reload failed"})");
        const auto outcome = runTask(f.controller->createGroup(QStringLiteral("Toys"), QStringLiteral("k1")));
        // A false here would suggest that the group was not created and invite the user to create
        // it twice.
        QCOMPARE(*outcome.value, true);
        QCOMPARE(f.targets(), QStringList({"POST /tax-groups", "GET /tax-groups", "GET /tax-rules"}));
        QCOMPARE(f.controller->errorMessage(), QStringLiteral("Reload failed"));
    }

    void refusedChangeReloadsNothing()
    {
        TaxFixture f;
        f.server.onJson("DELETE", "/tax-groups/g1", 422, R"({"message":"Products use this tax group."})");
        const auto outcome = runTask(f.controller->deleteGroup(QStringLiteral("g1")));
        QCOMPARE(*outcome.value, false);
        // Just the DELETE is sent: nothing changed on the server, so there is nothing new to read.
        QCOMPARE(f.targets(), QStringList{"DELETE /tax-groups/g1"});
        QCOMPARE(f.controller->errorMessage(), QStringLiteral("Products use this tax group."));
    }

    // Replies that overtake each other: the last search typed stands, whichever answers last.
    void latestSearchWins()
    {
        TaxFixture f;
        // Each gate holds one reply until it is opened, which lets the test choose the order in
        // which answers arrive.
        ServerGate first;
        ServerGate second;
        // Atomic because the server may run handlers on several threads at once.
        std::atomic<int> served = 0;
        f.server.on("GET", "/products", [&](const httplib::Request &req, httplib::Response &res) {
            // The turn is taken on arrival: the first two requests wait at their gates and later
            // ones are answered straight away.
            const int turn = served++;
            if (turn == 0)
                first.wait();
            else if (turn == 1)
                second.wait();
            res.status = 200;
            // Returns the search text as the product's name, so a result shows which query it
            // belongs to.
            res.set_content(taxProductPage(QString::fromStdString(req.get_param_value("search"))).toStdString(),
                            "application/json");
        });
        const auto a = startTask(f.controller->searchProducts(QStringLiteral("a")));
        // Waits until the request stands at its gate before the next search starts; otherwise the
        // two could arrive swapped and take each other's turn.
        QTRY_COMPARE(first.waiting(), 1);
        const auto ab = startTask(f.controller->searchProducts(QStringLiteral("ab")));
        QTRY_COMPARE(second.waiting(), 1);
        // Sent with blanks around it; the name "abc" below shows that the query was trimmed before
        // it went out.
        const auto abc = startTask(f.controller->searchProducts(QStringLiteral(" abc ")));
        QTRY_VERIFY(abc->finished);
        QCOMPARE(f.controller->productResults().front().name, QStringLiteral("abc"));
        // The older replies are let through after the newest has been shown, first "ab" and then
        // "a". Neither may replace the result for "abc".
        second.open();
        QTRY_VERIFY(ab->finished);
        first.open();
        QTRY_VERIFY(a->finished);
        QCOMPARE(f.controller->productResults().size(), 1);
        QCOMPARE(f.controller->productResults().front().name, QStringLiteral("abc"));

        f.server.clearRequests();
        // A blank search empties the results on its own, without asking the server.
        runTask(f.controller->searchProducts(QStringLiteral("   ")));
        QVERIFY(f.controller->productResults().isEmpty());
        QVERIFY(f.server.requests().empty());
    }

    void failedSearchKeepsResults()
    {
        TaxFixture f;
        f.server.onJson("GET", "/products", 200, taxProductPage(QStringLiteral("Tea")));
        runTask(f.controller->searchProducts(QStringLiteral("Tea")));
        // Replaces the reply for the same route, so the second search fails while the first one's
        // results are still held.
        f.server.onJson("GET", "/products", 500, R"({"message":"down"})");
        const auto outcome = runTask(f.controller->searchProducts(QStringLiteral("Tex")));
        // The failure stays inside the search: the task ends normally, the old results remain and
        // no message is set, so typing on is not interrupted by an error.
        QVERIFY(!outcome.failed());
        QCOMPARE(f.controller->productResults().front().name, QStringLiteral("Tea"));
        QVERIFY(!f.controller->errorMessage());
    }
};


TESSALY_GUILESS_TEST(TaxTest)
#include "test_tax.moc"
