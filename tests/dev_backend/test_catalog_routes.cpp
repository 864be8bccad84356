#include "dev_backend/dev_backend.h"

#include "support/reply_json.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <cctype>

#include <algorithm>
#include <map>
#include <memory>

using devbackend::CatalogStore;
using devbackend::Json;

namespace {

// The demo back-end on an ephemeral port, with a token of the demo store and one of no store.
struct CatalogBackend {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    CatalogBackend()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        const auto later = std::chrono::system_clock::now() + std::chrono::hours(1);
        store.accessTokens["shop"] = {"usr_1", "org_1", later};
        store.accessTokens["nostore"] = {"usr_1", "", later};
        store.accessTokens["viewer"] = {"usr_4", "org_1", later};
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
    }

    static httplib::Headers auth(const std::string &token)
    {
        return token.empty() ? httplib::Headers{} : httplib::Headers{{"Authorization", "Bearer " + token}};
    }

    httplib::Result get(const std::string &path, const std::string &token = "shop")
    {
        return client->Get(path.c_str(), auth(token));
    }
    httplib::Result post(const std::string &path, const Json &body, const std::string &token = "shop")
    {
        return client->Post(path.c_str(), auth(token), body.dump(), "application/json");
    }
    httplib::Result patch(const std::string &path, const Json &body, const std::string &token = "shop")
    {
        return client->Patch(path.c_str(), auth(token), body.dump(), "application/json");
    }
    httplib::Result del(const std::string &path, const std::string &token = "shop")
    {
        return client->Delete(path.c_str(), auth(token));
    }

    Json ledger(const std::string &id) { return Json::parse(get("/products/" + id + "/stock")->body); }
    CatalogStore catalog()
    {
        const std::unique_lock storeLock = backend->lockStore("org_1");
        return backend->store().catalogs["org_1"];
    }
};

// The editable record of Amul Butter (prd_14) as the product form would send it.
Json butterBody()
{
    return Json{{"name", "Amul Butter 500g"}, {"sku", "AMUL-BUT-500"}, {"hsnSacCode", "0405"},
                {"categoryId", "cat_dairy"},  {"unitId", "unit_pcs"},  {"purchasePrice", 245},
                {"sellingPrice", 275},        {"isActive", true}};
}

} // namespace

class CatalogRoutesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void onlyStoreTokensReachTheCatalogue_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("products") << "/products";
        QTest::newRow("units") << "/units";
        QTest::newRow("categories") << "/categories";
        QTest::newRow("ledger") << "/products/prd_1/stock";
    }

    void onlyStoreTokensReachTheCatalogue()
    {
        QFETCH(QString, path);
        CatalogBackend b;
        QCOMPARE(b.get(path.toStdString(), "")->status, 401);
        const auto refused = b.get(path.toStdString(), "nostore");
        QCOMPARE(refused->status, 403);
        QVERIFY(!replyMessage(refused).empty());
        QCOMPARE(b.get(path.toStdString())->status, 200);
    }

    // viewer@ reads the whole catalogue and changes none of it; nothing moves.
    void viewRightsReadButNeverWrite()
    {
        CatalogBackend b;
        QCOMPARE(b.get("/products", "viewer")->status, 200);
        QCOMPARE(b.get("/categories", "viewer")->status, 200);
        QCOMPARE(b.get("/products/prd_1/stock", "viewer")->status, 200);
        const CatalogStore before = b.catalog();
        const auto refused = [](const httplib::Result &res) { return res->status == 403 && !replyMessage(res).empty(); };
        QVERIFY(refused(b.post("/products", butterBody(), "viewer")));
        QVERIFY(refused(b.patch("/products/prd_14", butterBody(), "viewer")));
        QVERIFY(refused(b.del("/products/prd_14", "viewer")));
        QVERIFY(refused(b.post("/products/prd_14/stock/adjustments", Json{{"change", 1}, {"note", "recount"}}, "viewer")));
        QVERIFY(refused(b.post("/units", Json{{"name", "dozen"}}, "viewer")));
        QVERIFY(refused(b.del("/units/unit_pcs", "viewer")));
        QVERIFY(refused(b.post("/categories", Json{{"name", "Toys"}}, "viewer")));
        QVERIFY(refused(b.patch("/categories/cat_dairy", Json{{"name", "Milk"}}, "viewer")));
        QVERIFY(refused(b.del("/categories/cat_dairy", "viewer")));
        const CatalogStore after = b.catalog();
        QCOMPARE(after.products.size(), before.products.size());
        QCOMPARE(after.ledger.size(), before.ledger.size());
        QCOMPARE(after.units.size(), before.units.size());
        QCOMPARE(after.categories.size(), before.categories.size());
        QCOMPARE(after.categories.front().name, before.categories.front().name);
    }

    // The seed covers what the screens need to show.
    void demoCatalogue()
    {
        CatalogBackend b;
        const Json page = Json::parse(b.get("/products")->body);
        QCOMPARE(page["total"].get<int>(), 40);
        QCOMPARE(page["items"].size(), size_t(30));
        QVERIFY(page["total"].is_number_integer());
        QCOMPARE(page["items"][0]["name"].get<std::string>(), std::string("Aashirvaad Atta 5kg"));

        const CatalogStore catalog = b.catalog();
        int low = 0, negative = 0, inactive = 0, barcodes = 0, withoutSku = 0, openingOnly = 0;
        std::map<std::string, int> perTaxGroup;
        for (const auto &p : catalog.products) {
            low += p.isLowStock();
            negative += p.isNegativeStock();
            inactive += !p.isActive;
            barcodes += p.barcode.has_value();
            withoutSku += !p.sku;
            ++perTaxGroup[*p.taxGroupId];
            // Every product's ledger adds up to its stock and ends there.
            double sum = 0;
            int rows = 0;
            for (const auto &e : catalog.ledger) {
                if (e.productId != p.id)
                    continue;
                sum += e.change;
                // The seeded documents (purchases, bills, returns) add rows of their own to the
                // catalogue's one to five, whose ids are "stk_" and the product's number.
                rows += e.id.rfind("stk_", 0) == 0 && e.id.size() > 4 && std::isdigit(static_cast<unsigned char>(e.id[4]));
                QCOMPARE(e.resultingQty, sum);
            }
            QVERIFY2(rows >= 1 && rows <= 5, p.name.c_str());
            QCOMPARE(sum, p.stockQty);
            openingOnly += rows == 1;
            QCOMPARE(b.ledger(p.id)[0]["resultingQty"].get<double>(), p.stockQty);
        }
        QCOMPARE(low, 4);
        QCOMPARE(negative, 2);
        QCOMPARE(inactive, 2);
        QVERIFY(barcodes >= 20);
        QVERIFY(withoutSku >= 3);
        QVERIFY(openingOnly >= 2);
        QCOMPARE(perTaxGroup.size(), catalog.taxGroups.size());
        for (const auto &[group, count] : perTaxGroup)
            QVERIFY2(count >= 2, group.c_str());
        // The newest of the catalogue's own rows; the seeded documents' rows come after it.
        const Json prd1 = b.ledger("prd_1");
        const auto newestOwn = std::find_if(prd1.begin(), prd1.end(), [](const Json &row) {
            const std::string id = row["id"].get<std::string>();
            return id.rfind("stk_", 0) == 0 && id.size() > 4 && std::isdigit(static_cast<unsigned char>(id[4]));
        });
        QVERIFY(newestOwn != prd1.end());
        QCOMPARE((*newestOwn)["createdAt"].get<std::string>(), std::string("2024-03-31T20:00:00.000Z"));
        QCOMPARE(b.ledger("prd_5")[0]["resultingQty"].get<double>(), 2.5);
    }

    void listFilters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("firstName");
        QTest::newRow("name, any case") << "search=TATA" << 2 << "Tata Salt 1kg";
        QTest::newRow("sku") << "search=col-st" << 1 << "Colgate Strong Teeth 200g";
        QTest::newRow("top category takes its children") << "categoryId=cat_groceries" << 13 << "Aashirvaad Atta 5kg";
        QTest::newRow("sub-category") << "categoryId=cat_oils" << 3 << "Amul Ghee 1L";
        QTest::newRow("both") << "search=amul&categoryId=cat_dairy" << 2 << "Amul Butter 500g";
        QTest::newRow("empty category") << "categoryId=cat_frozen" << 0 << "";
        QTest::newRow("Devanagari") << "search=%E0%A4%B9%E0%A4%B2%E0%A5%8D%E0%A4%A6%E0%A5%80" << 1 << "हल्दी पाउडर (खुला)";
    }

    void listFilters()
    {
        QFETCH(QString, query);
        QFETCH(int, total);
        QFETCH(QString, firstName);
        CatalogBackend b;
        const Json page = Json::parse(b.get("/products?" + query.toStdString())->body);
        QCOMPARE(page["total"].get<int>(), total);
        if (total > 0)
            QCOMPARE(QString::fromStdString(page["items"][0]["name"].get<std::string>()), firstName);
    }

    void barcodeLookUp()
    {
        CatalogBackend b;
        const auto found = b.get("/products/by-barcode/8901058851014");
        QCOMPARE(found->status, 200);
        QCOMPARE(Json::parse(found->body)["name"].get<std::string>(), std::string("Nescafe Classic 50g"));
        const auto missing = b.get("/products/by-barcode/AB%2012%2F3");
        QCOMPARE(missing->status, 404);
        QVERIFY(!replyMessage(missing).empty());
    }

    // PATCH takes the whole editable record, but a left-out stock keeps the stock.
    void updateKeepsOrMovesStock()
    {
        CatalogBackend b;
        const size_t rows = b.ledger("prd_14").size();
        Json body = butterBody();
        body.erase("sku");
        const auto kept = b.patch("/products/prd_14", body);
        QCOMPARE(kept->status, 200);
        const Json product = Json::parse(kept->body);
        QCOMPARE(product["stockQty"].get<double>(), 9.0);
        QVERIFY(product["sku"].is_null());
        QCOMPARE(product["taxGroupId"].get<std::string>(), std::string("tg_12"));
        QCOMPARE(product["barcode"]["value"].get<std::string>(), std::string("8901262010016"));
        QCOMPARE(b.ledger("prd_14").size(), rows);

        body["stockQty"] = 4.5;
        body["lowStockThreshold"] = 5;
        const Json moved = Json::parse(b.patch("/products/prd_14", body)->body);
        QCOMPARE(moved["stockQty"].get<double>(), 4.5);
        QVERIFY(moved["isLowStock"].get<bool>());
        const Json ledger = b.ledger("prd_14");
        QCOMPARE(ledger.size(), rows + 1);
        QCOMPARE(ledger[0]["change"].get<double>(), -4.5);
        QCOMPARE(ledger[0]["resultingQty"].get<double>(), 4.5);
    }

    void createWritesOpeningStock()
    {
        CatalogBackend b;
        Json body{{"name", "Kissan Jam 500g"}, {"purchasePrice", 120}, {"sellingPrice", 145}, {"stockQty", 10},
                  {"newBarcodeValue", "8901030000001"}};
        const auto created = b.post("/products", body);
        QCOMPARE(created->status, 201);
        const Json product = Json::parse(created->body);
        QCOMPARE(product["stockQty"].get<double>(), 10.0);
        QVERIFY(product["categoryId"].is_null());
        const Json ledger = b.ledger(product["id"].get<std::string>());
        QCOMPARE(ledger.size(), size_t(1));
        QCOMPARE(ledger[0]["change"].get<double>(), 10.0);
        QCOMPARE(b.get("/products/by-barcode/8901030000001")->status, 200);
        // Without sales or purchases it can go again.
        QCOMPARE(b.del("/products/" + product["id"].get<std::string>())->status, 204);
    }

    void invalidProductsAreRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // JSON text
        QTest::addColumn<QString>("message");
        QTest::newRow("blank name") << "name" << "\"  \"" << "Product name is required";
        QTest::newRow("negative price") << "sellingPrice" << "-1" << "Prices cannot be negative";
        QTest::newRow("price as text") << "purchasePrice" << "\"12\"" << "purchasePrice must be a number";
        QTest::newRow("short HSN") << "hsnSacCode" << "\"123\"" << "HSN/SAC code must be 4 to 8 digits";
        QTest::newRow("HSN with letters") << "hsnSacCode" << "\"04A5\"" << "HSN/SAC code must be 4 to 8 digits";
        QTest::newRow("unknown category") << "categoryId" << "\"cat_x\"" << "Category not found";
        QTest::newRow("unknown unit") << "unitId" << "\"unit_x\"" << "Unit not found";
        QTest::newRow("SKU in use, any case") << "sku" << "\"tata-salt-1\"" << "SKU tata-salt-1 is already used by Tata Salt 1kg";
    }

    void invalidProductsAreRefused()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, message);
        CatalogBackend b;
        Json body = butterBody();
        body[key.toStdString()] = Json::parse(value.toStdString());
        for (const auto &res : {b.post("/products", body), b.patch("/products/prd_14", body)}) {
            QCOMPARE(res->status, 422);
            QCOMPARE(QString::fromStdString(replyMessage(res)), message);
        }
        QCOMPARE(b.catalog().products.size(), size_t(40));
    }

    void deletion()
    {
        CatalogBackend b;
        QCOMPARE(b.del("/products/prd_missing")->status, 404);
        const auto refused = b.del("/products/prd_1");
        QCOMPARE(refused->status, 422);
        QVERIFY(replyMessage(refused).find("sales or purchases") != std::string::npos);
        // A product that was never sold or bought: the seeded sales of Farm Eggs taken off.
        {
            const std::unique_lock storeLock = b.backend->lockStore("org_1");
            std::erase_if(b.backend->store().catalogs["org_1"].ledger, [](const auto &e) {
                return e.productId == "prd_16" && e.reason != "OPENING_STOCK";
            });
        }
        const std::string openingOnly = "prd_16";
        QCOMPARE(b.del("/products/" + openingOnly)->status, 204);
        QCOMPARE(b.get("/products/" + openingOnly + "/stock")->status, 404);
        QCOMPARE(Json::parse(b.get("/products")->body)["total"].get<int>(), 39);
    }

    void adjustments_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("decrease") << R"({"change":-2.5,"note":"damage"})" << 201;
        QTest::newRow("increase") << R"({"change":3,"note":"recount"})" << 201;
        QTest::newRow("zero") << R"({"change":0,"note":"recount"})" << 422;
        QTest::newRow("text change") << R"({"change":"3","note":"recount"})" << 422;
        QTest::newRow("no change") << R"({"note":"recount"})" << 422;
        QTest::newRow("blank note") << R"({"change":3,"note":"   "})" << 422;
        QTest::newRow("no note") << R"({"change":3})" << 422;
    }

    void adjustments()
    {
        QFETCH(QString, body);
        QFETCH(int, status);
        CatalogBackend b;
        const double before = b.ledger("prd_11")[0]["resultingQty"].get<double>();
        const Json change = Json::parse(body.toStdString());
        const auto res = b.post("/products/prd_11/stock/adjustments", change);
        QCOMPARE(res->status, status);
        const Json ledger = b.ledger("prd_11");
        if (status == 201) {
            const double expected = before + change["change"].get<double>();
            QCOMPARE(Json::parse(res->body)["resultingQty"].get<double>(), expected);
            QCOMPARE(ledger[0]["reason"].get<std::string>(), std::string("ADJUSTMENT"));
            QCOMPARE(ledger[0]["resultingQty"].get<double>(), expected);
            QVERIFY(ledger[0]["note"] == change["note"]);
        } else {
            QVERIFY(!replyMessage(res).empty());
            QCOMPARE(ledger[0]["resultingQty"].get<double>(), before);
        }
    }

    void units()
    {
        CatalogBackend b;
        const auto created = b.post("/units", {{"name", " Dozen "}});
        QCOMPARE(created->status, 201);
        const Json unit = Json::parse(created->body);
        QCOMPARE(unit["name"].get<std::string>(), std::string("dozen"));
        QCOMPARE(b.post("/units", {{"name", "KG"}})->status, 422);
        QCOMPARE(b.post("/units", {{"name", ""}})->status, 422);
        const auto inUse = b.del("/units/unit_kg");
        QCOMPARE(inUse->status, 422);
        QVERIFY(!replyMessage(inUse).empty());
        QCOMPARE(b.del("/units/" + unit["id"].get<std::string>())->status, 204);
        QCOMPARE(Json::parse(b.get("/units")->body).size(), size_t(5));
    }

    void categoryRules_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("top level") << R"({"name":"Bakery"})" << 201;
        QTest::newRow("under a top-level one") << R"({"name":"Dry Fruits","parentId":"cat_groceries"})" << 201;
        QTest::newRow("same name under another parent") << R"({"name":"Staples","parentId":"cat_household"})" << 201;
        QTest::newRow("blank") << R"({"name":" "})" << 422;
        QTest::newRow("sibling duplicate") << R"({"name":"staples","parentId":"cat_groceries"})" << 422;
        QTest::newRow("unknown parent") << R"({"name":"X","parentId":"cat_x"})" << 422;
        QTest::newRow("third level") << R"({"name":"Rice","parentId":"cat_staples"})" << 422;
    }

    void categoryRules()
    {
        QFETCH(QString, body);
        QFETCH(int, status);
        CatalogBackend b;
        const auto res = b.post("/categories", Json::parse(body.toStdString()));
        QCOMPARE(res->status, status);
        if (status != 201)
            QVERIFY(!replyMessage(res).empty());
    }

    void categoryTreeRenameAndDelete()
    {
        CatalogBackend b;
        const Json tree = Json::parse(b.get("/categories")->body);
        QCOMPARE(tree.size(), size_t(6));
        QCOMPARE(tree[0]["children"].size(), size_t(3));
        QVERIFY(tree[0]["parentId"].is_null());
        QCOMPARE(tree[0]["children"][0]["parentId"].get<std::string>(), std::string("cat_groceries"));

        QCOMPARE(b.patch("/categories/cat_staples", {{"name", "Spices"}})->status, 422);
        QCOMPARE(b.patch("/categories/cat_staples", {{"name", "Staples"}})->status, 200);
        const auto renamed = b.patch("/categories/cat_staples", {{"name", "Atta & Rice"}, {"parentId", nullptr}});
        QCOMPARE(Json::parse(renamed->body)["parentId"].get<std::string>(), std::string("cat_groceries"));

        const auto refused = b.del("/categories/cat_groceries");
        QCOMPARE(refused->status, 422);
        QVERIFY(!replyMessage(refused).empty());
        QCOMPARE(b.del("/categories/cat_missing")->status, 404);

        const std::string bakery = Json::parse(b.post("/categories", {{"name", "Bakery"}})->body)["id"];
        b.post("/categories", {{"name", "Cakes"}, {"parentId", bakery}});
        QCOMPARE(b.del("/categories/" + bakery)->status, 204);
        QCOMPARE(b.del("/categories/cat_frozen")->status, 204);
        QCOMPARE(b.catalog().categories.size(), size_t(17));
    }
};

TESSALY_GUILESS_TEST(CatalogRoutesTest)
#include "test_catalog_routes.moc"
