#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/api/resilient_client_io.h"
#include "core/api/type_error.h"
#include "core/products/product_repository.h"

#include "support/task_runner.h"
#include "support/test_server.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <functional>

namespace {

using ProductCall = std::function<QCoro::Task<>(const ProductRepository &)>;

// A product as the back-end writes it; tests change one member at a time.
Json sampleProductJson()
{
    return Json::parse(R"({"id":"p1","name":"Tata Salt 1kg","sku":"TS-1","hsnSacCode":"2501","categoryId":"c1",
        "unitId":"u1","taxGroupId":"tg_5","barcode":{"id":"b1","value":"8901058000012"},"purchasePrice":22.5,
        "sellingPrice":28,"stockQty":40,"lowStockThreshold":10,"isActive":true,"isLowStock":false,
        "isNegativeStock":false})");
}

struct ProductRepositoryFixture {
    TestServer server;
    ProductRepository repository{ApiClient(createResilientClient(), server.baseUrl())};
};

} // namespace

Q_DECLARE_METATYPE(ProductCall)
Q_DECLARE_METATYPE(ProductInput)

class ProductRepositoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // One member of a product changed (or removed, for a null replacement of "-"), and whether
    // the product still parses.
    void productParsing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // JSON text; "-" removes the key
        QTest::addColumn<bool>("parses");

        QTest::newRow("integer price") << "purchasePrice" << "100" << true;
        // What a member who keeps neither products nor purchases reads: a pick needs no cost.
        QTest::newRow("no cost price") << "purchasePrice" << "-" << true;
        QTest::newRow("null cost price") << "purchasePrice" << "null" << false;
        QTest::newRow("null threshold") << "lowStockThreshold" << "null" << true;
        QTest::newRow("null barcode") << "barcode" << "null" << true;
        QTest::newRow("null sku") << "sku" << "null" << true;
        QTest::newRow("missing sku") << "sku" << "-" << true;
        QTest::newRow("null tax group") << "taxGroupId" << "null" << true;
        QTest::newRow("negative stock") << "stockQty" << "-3" << true;
        QTest::newRow("no isLowStock") << "isLowStock" << "-" << false;
        QTest::newRow("no id") << "id" << "-" << false;
        QTest::newRow("numeric id") << "id" << "7" << false;
        QTest::newRow("null name") << "name" << "null" << false;
        QTest::newRow("price as text") << "sellingPrice" << "\"28\"" << false;
        QTest::newRow("null stock") << "stockQty" << "null" << false;
        QTest::newRow("numeric tax group") << "taxGroupId" << "5" << false;
        QTest::newRow("barcode as text") << "barcode" << "\"890\"" << false;
        QTest::newRow("barcode without id") << "barcode" << R"({"value":"890"})" << false;
        QTest::newRow("flag as number") << "isActive" << "1" << false;
    }

    void productParsing()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, parses);
        Json json = sampleProductJson();
        if (value == QLatin1String("-"))
            json.erase(key.toStdString());
        else
            json[key.toStdString()] = Json::parse(value.toStdString());
        try {
            const Product product = Product::fromJson(json);
            QVERIFY2(parses, "parsed");
            if (key == QLatin1String("purchasePrice"))
                QCOMPARE(product.purchasePrice, value == QLatin1String("-") ? 0.0 : 100.0);
            if (key == QLatin1String("lowStockThreshold"))
                QVERIFY(!product.lowStockThreshold);
            if (key == QLatin1String("barcode"))
                QVERIFY(!product.barcode);
        } catch (const TypeError &) {
            QVERIFY2(!parses, "refused");
        }
    }

    void productHoldsEveryField()
    {
        const Product p = Product::fromJson(sampleProductJson());
        QCOMPARE(p.id, QStringLiteral("p1"));
        QCOMPARE(p.name, QStringLiteral("Tata Salt 1kg"));
        QCOMPARE(p.sku, QStringLiteral("TS-1"));
        QCOMPARE(p.hsnSacCode, QStringLiteral("2501"));
        QCOMPARE(p.categoryId, QStringLiteral("c1"));
        QCOMPARE(p.unitId, QStringLiteral("u1"));
        QCOMPARE(p.barcode->value, QStringLiteral("8901058000012"));
        QCOMPARE(p.purchasePrice, 22.5);
        QCOMPARE(p.sellingPrice, 28.0);
        QCOMPARE(p.stockQty, 40.0);
        QCOMPARE(p.lowStockThreshold, 10.0);
        QVERIFY(p.isActive && !p.isLowStock && !p.isNegativeStock);
    }

    void pageParsing_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("parses");
        const QByteArray item = QByteArray::fromStdString(sampleProductJson().dump());
        QTest::newRow("items and total") << "{\"items\":[" + item + "],\"total\":12}" << true;
        QTest::newRow("empty") << QByteArray(R"({"items":[],"total":0})") << true;
        QTest::newRow("decimal total") << "{\"items\":[" + item + "],\"total\":12.0}" << false;
        QTest::newRow("no total") << "{\"items\":[" + item + "]}" << false;
        QTest::newRow("no items") << QByteArray(R"({"total":0})") << false;
        QTest::newRow("one bad item fails the page")
            << "{\"items\":[" + item + R"(,{"id":"p2","name":"x"}],"total":2})" << false;
    }

    void pageParsing()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, parses);
        try {
            const ProductPage page = ProductPage::fromJson(Json::parse(json.toStdString()));
            QVERIFY2(parses, "parsed");
            QCOMPARE(page.items.size(), page.total == 12 ? 1 : 0);
        } catch (const TypeError &) {
            QVERIFY2(!parses, "refused");
        }
    }

    void ledgerEntryParsing()
    {
        const Json json = Json::parse(R"({"id":"l1","change":-2,"resultingQty":15.5,"reason":"ADJUSTMENT",
            "note":null,"createdAt":"2024-03-31T20:00:00.000Z"})");
        const StockLedgerEntry entry = StockLedgerEntry::fromJson(json);
        QCOMPARE(entry.change, -2.0);
        QCOMPARE(entry.resultingQty, 15.5);
        QCOMPARE(entry.reason, QStringLiteral("ADJUSTMENT"));
        QVERIFY(!entry.note);
        QCOMPARE(entry.createdAt, QDateTime(QDate(2024, 3, 31), QTime(20, 0), Qt::UTC));

        for (const char *key : {"id", "change", "reason", "createdAt"}) {
            Json broken = json;
            broken.erase(key);
            QVERIFY_THROWS_EXCEPTION(TypeError, StockLedgerEntry::fromJson(broken));
        }
    }

    void inputBody_data()
    {
        QTest::addColumn<ProductInput>("input");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("quick create: three keys") << ProductInput::quick(QStringLiteral("Maggi"), 10, 14)
                                                  << QByteArray(R"({"name":"Maggi","purchasePrice":10.0,"sellingPrice":14.0})");
        ProductInput empties = ProductInput::quick(QStringLiteral("Maggi"), 10, 14);
        empties.sku = QString();
        empties.hsnSacCode = QString();
        empties.newBarcodeValue = QString();
        empties.categoryId = QString();
        QTest::newRow("empty sku, code and barcode value left out, empty category kept")
            << empties << QByteArray(R"({"name":"Maggi","categoryId":"","purchasePrice":10.0,"sellingPrice":14.0})");
        ProductInput full;
        full.name = QStringLiteral("Amul Butter 500g");
        full.sku = QStringLiteral("AB-500");
        full.hsnSacCode = QStringLiteral("0405");
        full.categoryId = QStringLiteral("c 1");
        full.unitId = QStringLiteral("u1");
        full.purchasePrice = 245;
        full.sellingPrice = 275.5;
        full.stockQty = 2.5;
        full.lowStockThreshold = 0;
        full.isActive = false;
        full.barcodeId = QStringLiteral("b9");
        full.newBarcodeValue = QStringLiteral("890");
        full.generateBarcode = false;
        full.disconnectBarcode = true;
        QTest::newRow("every key in order") << full
                                            << QByteArray(R"({"name":"Amul Butter 500g","sku":"AB-500","hsnSacCode":"0405",)"
                                                          R"("categoryId":"c 1","unitId":"u1","purchasePrice":245.0,)"
                                                          R"("sellingPrice":275.5,"stockQty":2.5,"lowStockThreshold":0.0,)"
                                                          R"("isActive":false,"barcodeId":"b9","newBarcodeValue":"890",)"
                                                          R"("generateBarcode":false,"disconnectBarcode":true})");
    }

    void inputBody()
    {
        QFETCH(ProductInput, input);
        QFETCH(QByteArray, body);
        QCOMPARE(QByteArray::fromStdString(input.toJson().dump()), body);
    }

    // What goes on the wire for each call: method, raw target and body.
    void requests_data()
    {
        QTest::addColumn<ProductCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");

        const auto list = [](std::optional<QString> search, std::optional<QString> category) {
            return ProductCall([=](const ProductRepository &r) { return ignoring(r.list("t", search, category)); });
        };
        QTest::newRow("list, nothing") << list({}, {}) << "GET" << QByteArray("/products") << QByteArray();
        QTest::newRow("list, empty search") << list(QString(), {}) << "GET" << QByteArray("/products") << QByteArray();
        QTest::newRow("list, search with a space")
            << list(QStringLiteral("tea cup"), {}) << "GET" << QByteArray("/products?search=tea+cup") << QByteArray();
        QTest::newRow("list, search then category")
            << list(QStringLiteral("a&b"), QStringLiteral("c 1")) << "GET"
            << QByteArray("/products?search=a%26b&categoryId=c+1") << QByteArray();
        QTest::newRow("list, category only")
            << list({}, QStringLiteral("c1")) << "GET" << QByteArray("/products?categoryId=c1") << QByteArray();
        QTest::newRow("barcode with space and slash")
            << ProductCall([](const ProductRepository &r) { return ignoring(r.findByBarcode("t", QStringLiteral("AB 12/3"))); })
            << "GET" << QByteArray("/products/by-barcode/AB%2012%2F3") << QByteArray();
        QTest::newRow("create")
            << ProductCall([](const ProductRepository &r) { return ignoring(r.create("t", ProductInput::quick("Maggi", 10, 14), "k1")); })
            << "POST" << QByteArray("/products")
            << QByteArray(R"({"name":"Maggi","purchasePrice":10.0,"sellingPrice":14.0})");
        QTest::newRow("update")
            << ProductCall([](const ProductRepository &r) { return ignoring(r.update("t", "p/1", ProductInput::quick("Maggi", 10, 14), 7)); })
            << "PATCH" << QByteArray("/products/p%2F1")
            << QByteArray(R"({"name":"Maggi","purchasePrice":10.0,"sellingPrice":14.0})");
        QTest::newRow("delete")
            << ProductCall([](const ProductRepository &r) { return r.remove("t", "p 1"); })
            << "DELETE" << QByteArray("/products/p%201") << QByteArray();
        QTest::newRow("units")
            << ProductCall([](const ProductRepository &r) { return ignoring(r.listUnits("t")); })
            << "GET" << QByteArray("/units") << QByteArray();
        QTest::newRow("create unit")
            << ProductCall([](const ProductRepository &r) { return ignoring(r.createUnit("t", "dozen", "k1")); })
            << "POST" << QByteArray("/units") << QByteArray(R"({"name":"dozen"})");
        QTest::newRow("delete unit")
            << ProductCall([](const ProductRepository &r) { return r.deleteUnit("t", "u1"); })
            << "DELETE" << QByteArray("/units/u1") << QByteArray();
        QTest::newRow("ledger")
            << ProductCall([](const ProductRepository &r) { return ignoring(r.listStockLedger("t", "p/1")); })
            << "GET" << QByteArray("/products/p%2F1/stock") << QByteArray();
        QTest::newRow("adjustment")
            << ProductCall([](const ProductRepository &r) { return ignoring(r.adjustStock("t", "p1", -2.5, "damage", "k1")); })
            << "POST" << QByteArray("/products/p1/stock/adjustments") << QByteArray(R"({"change":-2.5,"note":"damage"})");
    }

    void requests()
    {
        QFETCH(ProductCall, call);
        QFETCH(QString, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        ProductRepositoryFixture f;
        f.server.setFallback([](const httplib::Request &, httplib::Response &res) { res.status = 204; });
        runTask(call(f.repository));
        QCOMPARE(f.server.requestCount(), 1);
        const RecordedRequest request = f.server.lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer t"));
    }

    void replies()
    {
        ProductRepositoryFixture f;
        f.server.onJson("GET", "/products",
                        200, "{\"items\":[" + QByteArray::fromStdString(sampleProductJson().dump()) + "],\"total\":31}");
        const auto page = runTask(f.repository.list("t"));
        QVERIFY2(!page.failed(), qPrintable(page.errorText()));
        QCOMPARE(page.value->total, 31);
        QCOMPARE(page.value->items.front().name, QStringLiteral("Tata Salt 1kg"));

        // Bare arrays in the order sent; an empty body is an empty list.
        f.server.onJson("GET", "/units", 200, R"([{"id":"u2","name":"kg"},{"id":"u1","name":"box"}])");
        const auto units = runTask(f.repository.listUnits("t"));
        QCOMPARE(units.value->size(), 2);
        QCOMPARE(units.value->at(0), (ProductUnit{"u2", "kg"}));
        f.server.onJson("GET", "/products/p1/stock", 200, "");
        const auto ledger = runTask(f.repository.listStockLedger("t", "p1"));
        QVERIFY2(!ledger.failed(), qPrintable(ledger.errorText()));
        QVERIFY(ledger.value->isEmpty());

        f.server.onJson("GET", "/products/p2/stock", 200, R"([{"id":"l1","change":1}])");
        QVERIFY(runTask(f.repository.listStockLedger("t", "p2")).errorAs<TypeError>());
    }

    // Deletes succeed on any 2xx, whatever the body; a refusal carries the back-end's message.
    void deletes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("204") << 204 << QByteArray() << QString();
        QTest::newRow("200 with a body") << 200 << QByteArray(R"({"deleted":true})") << QString();
        QTest::newRow("200 with text") << 200 << QByteArray("OK") << QString();
        QTest::newRow("422") << 422 << QByteArray(R"({"message":"Product has sales"})") << "Product has sales";
        QTest::newRow("404") << 404 << QByteArray(R"({"message":"Product not found"})") << "Product not found";
    }

    void deletes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        ProductRepositoryFixture f;
        f.server.onJson("DELETE", "/products/p1", status, body);
        f.server.onJson("DELETE", "/units/u1", status, body);
        for (const auto &outcome : {runTask(f.repository.remove("t", "p1")), runTask(f.repository.deleteUnit("t", "u1"))}) {
            if (error.isEmpty()) {
                QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
            } else {
                const auto e = outcome.errorAs<ApiException>();
                QVERIFY(e);
                QCOMPARE(e->statusCode(), status);
                QCOMPARE(e->message(), error);
            }
        }
    }

    void unknownBarcodeIs404()
    {
        ProductRepositoryFixture f;
        f.server.onJson("GET", "/products/by-barcode/890", 404, R"({"message":"No product with this barcode"})");
        const auto outcome = runTask(f.repository.findByBarcode("t", "890"));
        QCOMPARE(outcome.errorAs<ApiException>()->statusCode(), 404);
    }
};

TESSALY_GUILESS_TEST(ProductRepositoryTest)
#include "test_product_repository.moc"
