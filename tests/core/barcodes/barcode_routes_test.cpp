#include "barcode_routes_test.h"

#include "dev_backend/dev_backend.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <memory>
#include <regex>

using devbackend::Json;

namespace {

// The demo back-end on an ephemeral port with a token of the demo store.
struct Backend {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;
    httplib::Headers headers{{"Authorization", "Bearer shop"}};

    Backend()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        store.accessTokens["shop"] = {"usr_1", "org_1", std::chrono::system_clock::now() + std::chrono::hours(1)};
        // The demo store's view-only member.
        store.accessTokens["viewer"] = {"usr_4", "org_1", std::chrono::system_clock::now() + std::chrono::hours(1)};
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
    }

    httplib::Result get(const std::string &path) { return client->Get(path.c_str(), headers); }
    httplib::Result post(const std::string &path, const Json &body)
    {
        return client->Post(path.c_str(), headers, body.dump(), "application/json");
    }
    httplib::Result patch(const std::string &path, const Json &body)
    {
        return client->Patch(path.c_str(), headers, body.dump(), "application/json");
    }
    httplib::Result del(const std::string &path) { return client->Delete(path.c_str(), headers); }
    Json list(const std::string &path = "/barcodes") { return Json::parse(get(path)->body); }
    // A free seeded barcode and a product without one.
    std::string freeId()
    {
        const Json free = list("/barcodes?unlinked=true");
        return free.front()["id"].get<std::string>();
    }
    std::optional<std::string> barcodeIdOf(const std::string &productId)
    {
        const Json all = list();
        for (const Json &entry : all) {
            if (entry["productId"].is_string() && entry["productId"].get<std::string>() == productId)
                return entry["id"].get<std::string>();
        }
        return std::nullopt;
    }
};

// The body of an edit of Toor Dal (prd_5, no barcode, stock 2.5), with extra keys.
Json toorDal(const Json &extra)
{
    Json body{{"name", "Toor Dal"}, {"purchasePrice", 130}, {"sellingPrice", 155}, {"isActive", true}};
    for (const auto &[key, value] : extra.items())
        body[key] = value;
    return body;
}

} // namespace

void BarcodeRoutesTest::seededListInCreationOrder()
{
    Backend b;
    const Json all = b.list();
    const Json free = b.list("/barcodes?unlinked=true");
    QVERIFY(all.size() >= free.size() + 20);
    QVERIFY(free.size() >= 12);
    for (const Json &entry : free)
        QVERIFY(entry["productId"].is_null() && entry["productName"].is_null());
    QVERIFY(all.front()["productName"].is_string());
    // The legacy value comes last and is kept although no new value may look like it.
    QCOMPARE(all.back()["id"].get<std::string>(), std::string("bc_legacy_1"));
    const std::string before = all.back()["createdAt"].get<std::string>();
    QVERIFY(all.front()["createdAt"].get<std::string>() <= before);
}

void BarcodeRoutesTest::createRules_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("value"); // expected value; "#13" for 13 generated digits
    QTest::newRow("no value: generated") << QByteArray("{}") << 201 << QByteArray("#13");
    QTest::newRow("blank: generated") << QByteArray(R"({"value":"   "})") << 201 << QByteArray("#13");
    QTest::newRow("trimmed") << QByteArray(R"({"value":"  RACK-C1 "})") << 201 << QByteArray("RACK-C1");
    QTest::newRow("Latin-1 letter") << QByteArray(R"({"value":"CAFÉ-1"})") << 201 << QByteArray("CAFÉ-1");
    QTest::newRow("taken") << QByteArray(R"({"value":"RACK-B3"})") << 422 << QByteArray();
    QTest::newRow("Devanagari") << QByteArray(R"({"value":"हल्दी"})") << 422 << QByteArray();
    QTest::newRow("control character") << QByteArray(R"({"value":"A\tB"})") << 422 << QByteArray();
    QTest::newRow("81 characters") << QByteArray(R"({"value":")" + QByteArray(81, 'A') + R"("})") << 422 << QByteArray();
}

void BarcodeRoutesTest::createRules()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, value);
    Backend b;
    const auto res = b.post("/barcodes", Json::parse(body.toStdString()));
    QCOMPARE(res->status, status);
    const Json reply = Json::parse(res->body);
    if (status != 201) {
        QVERIFY(reply["message"].is_string());
        return;
    }
    const std::string made = reply["value"].get<std::string>();
    if (value == "#13")
        QVERIFY2(std::regex_match(made, std::regex("[0-9]{13}")), made.c_str());
    else
        QCOMPARE(QByteArray::fromStdString(made), value);
    QVERIFY(b.list().back()["id"] == reply["id"]);
}

void BarcodeRoutesTest::linkingRules()
{
    Backend b;
    const std::string id = b.freeId();
    QCOMPARE(b.post("/barcodes/" + id + "/connect", {{"productId", "prd_nope"}})->status, 404);
    QCOMPARE(b.post("/barcodes/" + id + "/connect", {{"productId", "prd_1"}})->status, 422); // already has one
    const auto linked = b.post("/barcodes/" + id + "/connect", {{"productId", "prd_5"}});
    QCOMPARE(linked->status, 200);
    QCOMPARE(Json::parse(linked->body)["productName"].get<std::string>(), std::string("Toor Dal"));
    QCOMPARE(b.del("/barcodes/" + id)->status, 422);
    // A new value follows the product.
    QCOMPARE(b.patch("/barcodes/" + id, {{"value", "DAL-1"}})->status, 200);
    QCOMPARE(Json::parse(b.get("/products/by-barcode/DAL-1")->body)["id"].get<std::string>(), std::string("prd_5"));
    QCOMPARE(b.post("/barcodes/" + id + "/disconnect", Json::object())->status, 200);
    QCOMPARE(b.get("/products/by-barcode/DAL-1")->status, 404);
    QCOMPARE(b.del("/barcodes/" + id)->status, 204);
    QCOMPARE(b.del("/barcodes/" + id)->status, 404);
}

void BarcodeRoutesTest::productBarcodeKeys_data()
{
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("value"); // the product's barcode after; "#13" generated, "-" none
    QTest::newRow("new value") << QByteArray("prd_5") << QByteArray(R"({"newBarcodeValue":"DAL-9"})") << 200
                               << QByteArray("DAL-9");
    QTest::newRow("generated") << QByteArray("prd_5") << QByteArray(R"({"generateBarcode":true})") << 200
                               << QByteArray("#13");
    QTest::newRow("free one by id") << QByteArray("prd_5") << QByteArray(R"({"barcodeId":"bc_free_7"})") << 200
                                    << QByteArray("SHARMA-0001");
    QTest::newRow("a linked one by id") << QByteArray("prd_5") << QByteArray(R"({"barcodeId":"bc_1"})") << 422
                                        << QByteArray();
    QTest::newRow("taken value") << QByteArray("prd_5") << QByteArray(R"({"newBarcodeValue":"RACK-B3"})") << 422
                                 << QByteArray();
    QTest::newRow("second barcode") << QByteArray("prd_1") << QByteArray(R"({"generateBarcode":true})") << 422
                                    << QByteArray();
    QTest::newRow("disconnect and generate") << QByteArray("prd_1")
                                             << QByteArray(R"({"disconnectBarcode":true,"generateBarcode":true})")
                                             << 200 << QByteArray("#13");
    QTest::newRow("disconnect only") << QByteArray("prd_1") << QByteArray(R"({"disconnectBarcode":true})") << 200
                                     << QByteArray("-");
}

void BarcodeRoutesTest::productBarcodeKeys()
{
    QFETCH(QByteArray, product);
    QFETCH(QByteArray, keys);
    QFETCH(int, status);
    QFETCH(QByteArray, value);
    Backend b;
    const std::string id = product.toStdString();
    const std::optional<std::string> before = b.barcodeIdOf(id);
    Json body = id == "prd_1" ? Json{{"name", "Aashirvaad Atta 5kg"}, {"purchasePrice", 215}, {"sellingPrice", 245}}
                              : toorDal(Json::object());
    const Json extra = Json::parse(keys.toStdString());
    for (const auto &[key, v] : extra.items())
        body[key] = v;
    const auto res = b.patch("/products/" + id, body);
    QCOMPARE(res->status, status);
    if (status != 200)
        return;
    const Json barcode = Json::parse(res->body)["barcode"];
    if (value == "-") {
        QVERIFY(barcode.is_null());
        // The barcode let go stays as a free one.
        bool free = false;
        const Json freeList = b.list("/barcodes?unlinked=true");
        for (const Json &entry : freeList)
            free = free || entry["id"].get<std::string>() == before;
        QVERIFY(free);
        return;
    }
    const std::string made = barcode["value"].get<std::string>();
    if (value == "#13")
        QVERIFY(std::regex_match(made, std::regex("[0-9]{13}")));
    else
        QCOMPARE(QByteArray::fromStdString(made), value);
    // The barcodes list agrees.
    bool listed = false;
    const Json all = b.list();
    for (const Json &entry : all)
        listed = listed || (entry["value"] == barcode["value"] && entry["productId"] == id);
    QVERIFY(listed);
}

void BarcodeRoutesTest::editWithoutStockKeepsStock()
{
    Backend b;
    const auto ledgerSize = [&b] { return Json::parse(b.get("/products/prd_5/stock")->body).size(); };
    const std::size_t before = ledgerSize();
    const auto kept = b.patch("/products/prd_5", toorDal(Json::object()));
    QCOMPARE(kept->status, 200);
    QCOMPARE(Json::parse(kept->body)["stockQty"].get<double>(), 2.5);
    QCOMPARE(ledgerSize(), before);
    const auto changed = b.patch("/products/prd_5", toorDal({{"stockQty", 4}}));
    QCOMPARE(Json::parse(changed->body)["stockQty"].get<double>(), 4.0);
    QCOMPARE(ledgerSize(), before + 1);
}

void BarcodeRoutesTest::changesNeedManageRights()
{
    Backend b;
    const Json before = b.list();
    const std::string freeId = b.freeId();
    const std::string linkedId = *b.barcodeIdOf(before.front()["productId"].get<std::string>());
    b.headers = {{"Authorization", "Bearer viewer"}};
    QCOMPARE(b.get("/barcodes")->status, 200);
    QCOMPARE(b.post("/barcodes", Json::object())->status, 403);
    QCOMPARE(b.patch("/barcodes/" + freeId, Json{{"value", "VIEWER-1"}})->status, 403);
    QCOMPARE(b.del("/barcodes/" + freeId)->status, 403);
    QCOMPARE(b.post("/barcodes/" + freeId + "/connect", Json{{"productId", "prd_5"}})->status, 403);
    QCOMPARE(b.post("/barcodes/" + linkedId + "/disconnect", Json::object())->status, 403);
    QVERIFY(b.list() == before);
}

TESSALY_TEST(BarcodeRoutesTest)
