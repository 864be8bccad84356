/*
 * Drives the tax group, tax rule and unit routes of a demo back-end over real HTTP on the loopback
 * address, and checks both the replies and what the lists hold afterwards. Each test that sends
 * requests builds its own back-end with fresh demo data, so changes don't leak from one test to
 * the next and the seeded counts hold at every start. The token passed with a request picks the
 * user, and so the rights it is judged by. Which rule wins for a product is read from a bill
 * preview, not from the rules themselves.
 */
#include "dev_backend/dev_backend.h"

#include "support/reply_json.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>
#include <QUrl>

#include <algorithm>
#include <memory>

using devbackend::Json;

namespace {

// The demo back-end with tokens of the owner, of a member who may only view, and of one who
// manages the settings but not the products.
struct TaxBackend {
    // Declared before the client, so it is destroyed after it: members go in reverse order, and
    // the client never outlives the server it talks to.
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    TaxBackend()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        // An hour is far longer than a test runs, so no token expires halfway through.
        const auto later = std::chrono::system_clock::now() + std::chrono::hours(1);
        store.users["usr_90"] = {"usr_90", "keeper@demo.tessaly.in"};
        store.memberships.push_back({"usr_90", "org_1", "CUSTOM",
                                     devbackend::DemoStore::permissionsWith({"settings"}, {"products"})});
        // usr_1 and usr_4 are not added here, so these tokens depend on the demo data having
        // members with those ids in org_1; only usr_90 is made above.
        store.accessTokens["shop"] = {"usr_1", "org_1", later};
        store.accessTokens["viewer"] = {"usr_4", "org_1", later};
        store.accessTokens["keeper"] = {"usr_90", "org_1", later};
        // The store is moved from here on, so users, memberships and tokens must all be in it
        // before this line.
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        // The client needs the port that start() returns, so the server is started here, once its
        // logger is set.
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
    }

    static httplib::Headers auth(const std::string &token) { return {{"Authorization", "Bearer " + token}}; }
    // The result is empty when no reply came; callers read it without a check, so a server that
    // isn't running ends the test instead of failing one comparison.
    httplib::Result get(const std::string &path, const std::string &token = "shop")
    {
        return client->Get(path.c_str(), auth(token));
    }
    httplib::Result post(const std::string &path, const Json &body, const std::string &token = "shop")
    {
        return client->Post(path.c_str(), auth(token), body.dump(), "application/json");
    }
    httplib::Result del(const std::string &path, const std::string &token = "shop")
    {
        return client->Delete(path.c_str(), auth(token));
    }

    // The preview's one line of the product, sold in the store's state.
    Json previewLine(const std::string &productId)
    {
        const auto res = post("/bills/preview", Json{{"items", Json::array({Json{{"productId", productId}, {"quantity", 1}}})},
                                                     {"taxMode", "WITH_GST"}});
        // A failed preview gives a null value. Reading a rate from that as a number throws, so a
        // failure can't pass for a rate of 0.
        if (!res || res->status != 200)
            return Json();
        return parsed(res)["items"][0];
    }
};

} // namespace

class TaxRoutesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void seededGroupsAndRules()
    {
        TaxBackend b;
        const Json groups = parsed(b.get("/tax-groups", "viewer"));
        // The indexes below follow the order of the seeded lists: the store default first, the
        // product's rule last. Seeding another group or rule changes the counts here and may shift
        // the indexes.
        QCOMPARE(groups.size(), std::size_t(7));
        QVERIFY(groups[1] == Json({{"id", "tg_0_25"}, {"name", "GST 0.25%"}}));
        const Json rules = parsed(b.get("/tax-rules", "viewer"));
        QCOMPARE(rules.size(), std::size_t(10));
        QCOMPARE(rules[0]["scope"].get<std::string>(), std::string("STORE_DEFAULT"));
        QCOMPARE(rules[0]["igstPercent"].get<double>(), 18.0);
        // The quarter-per-cent group splits into two eighths.
        QCOMPARE(rules[2]["taxGroupId"].get<std::string>(), std::string("tg_0_25"));
        QCOMPARE(rules[2]["cgstPercent"].get<double>(), 0.125);
        QCOMPARE(rules[2]["igstPercent"].get<double>(), 0.25);
        QCOMPARE(rules[8]["name"].get<std::string>(), std::string("GST 18"));
        QCOMPARE(rules[8]["categoryId"].get<std::string>(), std::string("cat_biscuits"));
        QCOMPARE(rules[9]["scope"].get<std::string>(), std::string("PRODUCT"));
        QVERIFY(rules[9]["productId"].is_string());
        QVERIFY(rules[9]["name"].is_null());
        // A product's rule names its product, so the list reads as what each rule taxes.
        const std::string named = rules[9]["productName"].get<std::string>();
        QVERIFY(!named.empty());
        // The name goes into a query string, where a space or an & would break or cut short the
        // search, so it is percent-encoded first.
        const QByteArray search = QUrl::toPercentEncoding(QString::fromStdString(named));
        const Json found = parsed(b.get("/products?search=" + search.toStdString(), "viewer"))["items"];
        // The search may find several products, so one of them must match both the id and the name
        // of the rule.
        QVERIFY(std::any_of(found.begin(), found.end(), [&](const Json &product) {
            return product["id"] == rules[9]["productId"] && product["name"] == rules[9]["productName"];
        }));
        QVERIFY(rules[0]["productName"].is_null());
    }

    void ruleRefusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("unknown scope") << QByteArray(R"({"scope":"SHOP"})");
        // The product's id is there to show that another scope's target doesn't stand in for the
        // missing category.
        QTest::newRow("category without its id") << QByteArray(R"({"scope":"CATEGORY","productId":"prd_1"})");
        QTest::newRow("unknown category") << QByteArray(R"({"scope":"CATEGORY","categoryId":"cat_none"})");
        QTest::newRow("unknown product") << QByteArray(R"({"scope":"PRODUCT","productId":"prd_999"})");
        QTest::newRow("unknown group") << QByteArray(R"({"scope":"GROUP","taxGroupId":"tg_7"})");
        QTest::newRow("negative rate") << QByteArray(R"({"scope":"PRODUCT","productId":"prd_1","cgstPercent":-1})");
        // Half a per cent past the limit, so a check that rounds down to whole numbers would let
        // it through.
        QTest::newRow("rate above 100")
            << QByteArray(R"({"scope":"PRODUCT","productId":"prd_1","igstPercent":100.5})");
        QTest::newRow("CGST without its SGST")
            << QByteArray(R"({"scope":"PRODUCT","productId":"prd_1","cgstPercent":2.5,"sgstPercent":0})");
        // The text would be a valid rate as a number; it is refused for its type.
        QTest::newRow("rate as text") << QByteArray(R"({"scope":"PRODUCT","productId":"prd_1","sgstPercent":"9"})");
        QTest::newRow("second rule for a group") << QByteArray(R"({"scope":"GROUP","taxGroupId":"tg_5"})");
        QTest::newRow("second store default") << QByteArray(R"({"scope":"STORE_DEFAULT"})");
    }

    void ruleRefusals()
    {
        QFETCH(QByteArray, body);
        TaxBackend b;
        // Every row is well-formed JSON, so the 422 comes from what the body says and not from a
        // parse error.
        const auto res = b.post("/tax-rules", Json::parse(body.toStdString()));
        QCOMPARE(res->status, 422);
        QVERIFY(!replyMessage(res).empty());
        // Still the ten seeded rules: a refused body must leave nothing behind.
        QCOMPARE(parsed(b.get("/tax-rules")).size(), std::size_t(10));
    }

    void rulesComeAndGo()
    {
        TaxBackend b;
        const auto created = b.post("/tax-rules", Json{{"scope", "CATEGORY"}, {"categoryId", "cat_spices"},
                                                       {"productId", "prd_1"}, {"name", "  "}, {"cgstPercent", 2.5},
                                                       {"sgstPercent", 2.5}});
        QCOMPARE(created->status, 201);
        const Json rule = parsed(created);
        // Missing rates are 0; only the scope's target is kept; a blank label is none.
        QVERIFY(rule == Json({{"id", rule["id"]}, {"scope", "CATEGORY"}, {"categoryId", "cat_spices"},
                             {"productId", nullptr}, {"productName", nullptr}, {"taxGroupId", nullptr},
                             {"name", nullptr}, {"cgstPercent", 2.5}, {"sgstPercent", 2.5}, {"igstPercent", 0}}));
        // A new rule joins the end of the list.
        QVERIFY(parsed(b.get("/tax-rules")).back()["id"] == rule["id"]);
        const std::string path = "/tax-rules/" + rule["id"].get<std::string>();
        QCOMPARE(b.del(path)->status, 204);
        // The second delete proves that the first one removed the rule.
        QCOMPARE(b.del(path)->status, 404);
    }

    void groupsComeAndGo()
    {
        TaxBackend b;
        QCOMPARE(b.post("/tax-groups", Json{{"name", "  "}})->status, 422);
        // Seeded names are written like "GST 0.25%", so the small letters here show that names
        // clash whatever their case.
        const auto taken = b.post("/tax-groups", Json{{"name", "gst 5%"}});
        QCOMPARE(taken->status, 422);
        const auto created = b.post("/tax-groups", Json{{"name", " Festive hampers "}});
        QCOMPARE(created->status, 201);
        const Json group = parsed(created);
        QCOMPARE(group["name"].get<std::string>(), std::string("Festive hampers"));
        QVERIFY(parsed(b.get("/tax-groups")).back() == group);
        const auto inUse = b.del("/tax-groups/tg_5");
        QCOMPARE(inUse->status, 422);
        QCOMPARE(replyMessage(inUse), std::string("Products use this tax group."));
        // Unlike tg_5, the group just made has no products, so it can go.
        QCOMPARE(b.del("/tax-groups/" + group["id"].get<std::string>())->status, 204);
        QCOMPARE(b.del("/tax-groups/tg_none")->status, 404);
    }

    // Changes need manage rights on the settings; units also take them from the settings.
    void rights()
    {
        TaxBackend b;
        const Json rule{{"scope", "PRODUCT"}, {"productId", "prd_1"}};
        const auto viewerRule = b.post("/tax-rules", rule, "viewer");
        QCOMPARE(viewerRule->status, 403);
        QVERIFY(!replyMessage(viewerRule).empty());
        QCOMPARE(b.post("/tax-groups", Json{{"name", "Toys"}}, "viewer")->status, 403);
        // The owner can delete tr_1, as the last test does, so this 403 is about the token and not
        // a missing rule.
        QCOMPARE(b.del("/tax-rules/tr_1", "viewer")->status, 403);
        QCOMPARE(b.del("/tax-groups/tg_0", "viewer")->status, 403);
        QCOMPARE(b.post("/units", Json{{"name", "dozen"}}, "viewer")->status, 403);

        // The same body the viewer was refused, so only the rights differ.
        QCOMPARE(b.post("/tax-rules", rule, "keeper")->status, 201);
        const auto unit = b.post("/units", Json{{"name", "dozen"}}, "keeper");
        QCOMPARE(unit->status, 201);
        QCOMPARE(b.del("/units/" + parsed(unit)["id"].get<std::string>(), "keeper")->status, 204);
    }

    // Each line takes the most specific rule; a rule added now prices the next bill.
    void billLinesFollowTheMostSpecificRule()
    {
        TaxBackend b;
        // Tata Salt (prd_4) is in the 0 % group.
        QCOMPARE(b.previewLine("prd_4")["cgstPercent"].get<double>(), 0.0);
        // The steps build on each other: the group's 0 gives way to this category rule's 1, which
        // then gives way to the product rule's 2.5.
        QCOMPARE(b.post("/tax-rules", Json{{"scope", "CATEGORY"}, {"categoryId", "cat_groceries"},
                                           {"cgstPercent", 1}, {"sgstPercent", 1}, {"igstPercent", 2}})->status,
                 201);
        // A rule on the parent category reaches its sub-categories.
        QCOMPARE(b.previewLine("prd_4")["cgstPercent"].get<double>(), 1.0);
        const auto override = b.post("/tax-rules", Json{{"scope", "PRODUCT"}, {"productId", "prd_4"},
                                                        {"cgstPercent", 2.5}, {"sgstPercent", 2.5}, {"igstPercent", 5}});
        QCOMPARE(override->status, 201);
        const Json line = b.previewLine("prd_4");
        QCOMPARE(line["cgstPercent"].get<double>(), 2.5);
        QCOMPARE(line["sgstPercent"].get<double>(), 2.5);
        // The rule says 5, but a sale within the state is charged CGST and SGST, 2.5 each, so the
        // line carries no IGST.
        QCOMPARE(line["igstPercent"].get<double>(), 0.0);

        // A new product of no group and no category rule takes the store default.
        const auto product = b.post("/products", Json{{"name", "Loose candles"}, {"purchasePrice", 10},
                                                      {"sellingPrice", 20}, {"isActive", true}});
        QCOMPARE(product->status, 201);
        // The store default's 18 per cent, split in two, gives 9.
        QCOMPARE(b.previewLine(parsed(product)["id"].get<std::string>())["sgstPercent"].get<double>(), 9.0);
        // With the default gone no rule reaches the candles, and their rate drops from 9 to 0
        // instead of the preview failing.
        QCOMPARE(b.del("/tax-rules/tr_1")->status, 204);
        QCOMPARE(b.previewLine(parsed(product)["id"].get<std::string>())["sgstPercent"].get<double>(), 0.0);
    }
};

TESSALY_GUILESS_TEST(TaxRoutesTest)
#include "test_tax_routes.moc"
