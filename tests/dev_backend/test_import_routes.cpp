/*
 * Drives the product, customer, supplier and bill import endpoints over real HTTP against an
 * in-process back-end, then checks both the reply and what the store holds. A test builds its own
 * fixture, uploads CSV text with a JSON mapping from column position to field, and compares
 * counts, row errors and records. Bad files and bad mappings are refused as a whole, while a bad
 * row fails alone and the reply is still 200. State inside the back-end is read under the store
 * lock, and that lock must be free again before the next upload, because the import needs it too.
 */
#include "dev_backend/dev_backend.h"

#include "support/reply_json.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

using devbackend::CatalogStore;
using devbackend::Json;

namespace {

// The demo back-end on an ephemeral port, with tokens of the demo store's owner, of a member who
// may only view, and of no store.
struct ImportBackend {
    // Declared before the client so that it is destroyed after it: members go in reverse order,
    // and the client must not outlive the server it talks to.
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    // Users, memberships and tokens are filled in before the store is moved into the back-end.
    // After the move the local store is spent, and any change has to go through backend->store()
    // under the store lock.
    ImportBackend()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        const auto later = std::chrono::system_clock::now() + std::chrono::hours(1);
        // This user is added here, while usr_1, whom the other tokens name, has to come with the
        // demo data.
        store.users["usr_view"] = {"usr_view", "viewer@shop.in"};
        store.memberships.push_back({"usr_view", "org_1", "STAFF", devbackend::DemoStore::permissionsAll("VIEW")});
        store.accessTokens["shop"] = {"usr_1", "org_1", later};
        store.accessTokens["viewer"] = {"usr_view", "org_1", later};
        // A known user with an empty store id. The import routes answer this token with 403,
        // whereas a token that is not in the table gets 401.
        store.accessTokens["nostore"] = {"usr_1", "", later};
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        // start() returns the port the server is listening on, so it has to run before the client
        // can be built.
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
    }

    // Sends through the shared client, by default with the owner's token. Leaving out the mapping
    // sends no mapping part, which is what a preview needs.
    httplib::Result upload(const std::string &path, const std::string &csv, const std::string &fileName = "stock.csv",
                           const std::optional<std::string> &mapping = std::nullopt, const std::string &token = "shop")
    {
        return uploadWith(*client, path, csv, fileName, mapping, {{"Authorization", "Bearer " + token}});
    }

    // Static and given its client, so that a second thread can upload over a connection of its own
    // while the main thread uses the fixture's client. Callers also pass the headers whole, which
    // lets them add an Idempotency-Key.
    static httplib::Result uploadWith(httplib::Client &client, const std::string &path, const std::string &csv,
                                      const std::string &fileName, const std::optional<std::string> &mapping,
                                      const httplib::Headers &headers)
    {
        httplib::MultipartFormDataItems items;
        // No value means the part is missing from the request. An empty string would still be sent
        // as a part, which is a different case for the server.
        if (mapping)
            items.push_back({"mapping", *mapping, "", ""});
        // An empty file name leaves the file part out altogether, whatever the CSV holds.
        // requestsAreChecked uses this to get the 400 for a request without a file.
        if (!fileName.empty())
            items.push_back({"file", csv, fileName, "text/csv"});
        return client.Post(path.c_str(), headers, items);
    }

    // Takes the store lock itself, so it must not be called by code that already holds it. During
    // an import the call waits until the import lets go of the store between rows.
    int importsRunning()
    {
        const std::unique_lock storeLock = backend->lockStore("org_1");
        return backend->store().runningImports["org_1"];
    }

    // Locks like importsRunning(). The size is read before the lock is released, because the
    // return value is made before the local lock is destroyed.
    std::size_t customerCount()
    {
        const std::unique_lock storeLock = backend->lockStore("org_1");
        return backend->store().customerBooks["org_1"].customers.size();
    }

    // Asks for a preview and returns the parsed body. A status other than 200 only logs a warning,
    // so that the cause can be seen beside the comparison that then fails in the caller.
    Json preview(const std::string &csv, const std::string &fileName = "stock.csv")
    {
        const auto res = upload("/import/products/preview", csv, fileName);
        if (res->status != 200)
            qWarning("preview answered %d: %s", res->status, res->body.c_str());
        return Json::parse(res->body);
    }

    // Exact, case-sensitive search that returns the first match, or null if there is none. The
    // pointer leads into the catalog passed in and is good only as long as that catalog lives and
    // its product list is unchanged.
    const CatalogStore::Product *product(const CatalogStore &catalog, const std::string &name)
    {
        for (const auto &p : catalog.products) {
            if (p.name == name)
                return &p;
        }
        return nullptr;
    }

    // Returns a copy made under the lock, so a test can look at it without holding the store, and
    // can keep one from before an import to compare with one from after.
    CatalogStore catalog()
    {
        const std::unique_lock storeLock = backend->lockStore("org_1");
        return backend->store().catalogs["org_1"];
    }
};

// Json has no QTest text form; a mismatch shows both values.
#define COMPARE_JSON(actual, expected)                                                                \
    QVERIFY2(Json(actual) == Json(expected), (Json(actual).dump() + " != " + Json(expected).dump()).c_str())

// Opened as binary so that the bytes reach the server as they are on disk, with the byte order
// mark and line ends untouched. A file that can't be opened gives an empty string.
std::string sampleFile(const char *name = "products-import.csv")
{
    std::ifstream in(std::string(TESSALY_SAMPLES_DIR "/") + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

// Each test builds a fresh ImportBackend, and a data-driven test builds one for each data row.
// Nothing carries over, so the tests can run in any order and count from the same demo data, which
// holds 40 products.
class ImportRoutesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void csvIsReadAsSpreadsheetsWriteIt_data()
    {
        // QFETCH looks a column up by this name and type, so the two must be changed together. The
        // expected headers and samples are JSON text, parsed before the comparison.
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<QByteArray>("samples");

        QTest::newRow("quoted comma") << QByteArray("Name,Price\n\"Jam, 500g\",10\n") << QByteArray(R"(["Name","Price"])")
                                      << QByteArray(R"([["Jam, 500g","10"]])");
        // Inside quotes, two quote characters stand for one: the cell reads 12" ruler.
        QTest::newRow("doubled quote") << QByteArray("Name,Price\n\"12\"\" ruler\",10\n")
                                       << QByteArray(R"(["Name","Price"])") << QByteArray("[[\"12\\\" ruler\",\"10\"]]");
        // A CRLF inside quotes is part of the cell and comes out as a single \n. It doesn't end
        // the row, so the file has two data rows, not three.
        QTest::newRow("line break in quotes") << QByteArray("Name,Note\n\"a\r\nb\",x\nc,y\n")
                                              << QByteArray(R"(["Name","Note"])")
                                              << QByteArray(R"([["a\nb","x"],["c","y"]])");
        QTest::newRow("CRLF and trailing blank lines") << QByteArray("Name,Price\r\nTea,5\r\n\r\n\r\n")
                                                       << QByteArray(R"(["Name","Price"])")
                                                       << QByteArray(R"([["Tea","5"]])");
        // The last line has no line break and must still count as a row. If the mark were kept, it
        // would stick to the first header and Name would not match.
        QTest::newRow("BOM and trimmed headers") << QByteArray("\xEF\xBB\xBF Name , Price\nTea,5")
                                                 << QByteArray(R"(["Name","Price"])")
                                                 << QByteArray(R"([["Tea","5"]])");
        // Missing trailing cells are not filled in: the first row stays one cell long although the
        // header has three.
        QTest::newRow("short row kept short") << QByteArray("Name,Price,SKU\nTea\nCoffee,6,C1\n")
                                              << QByteArray(R"(["Name","Price","SKU"])")
                                              << QByteArray(R"([["Tea"],["Coffee","6","C1"]])");
        QTest::newRow("Devanagari") << QByteArray("Name\nहल्दी\n") << QByteArray(R"(["Name"])")
                                    << QByteArray(R"([["हल्दी"]])");
    }

    void csvIsReadAsSpreadsheetsWriteIt()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QByteArray, headers);
        QFETCH(QByteArray, samples);
        ImportBackend b;
        const Json preview = b.preview(csv.toStdString());
        COMPARE_JSON(preview["headers"], Json::parse(headers.toStdString()));
        COMPARE_JSON(preview["sampleRows"], Json::parse(samples.toStdString()));
        QVERIFY(preview["totalRows"].is_number_integer());
        // Holds only because the files above have at most two data rows: the sample stops at five
        // rows while totalRows goes on counting.
        QCOMPARE(preview["totalRows"].get<std::size_t>(), preview["sampleRows"].size());
    }

    void unreadableFilesAreRefusedWithTheReason_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("reason");

        // The content is good CSV, so the refusal must come from the extension, and in any case of
        // letters.
        QTest::newRow("xlsx name") << QByteArray("Name\nTea\n") << "Stock.XLSX" << "CSV only";
        QTest::newRow("xls name") << QByteArray("Name\nTea\n") << "stock.xls" << "CSV only";
        // The name says CSV, so here the first bytes have to give the file away. The length is
        // passed explicitly: two letters, two control bytes and the four letters of "rest" make 8.
        QTest::newRow("ZIP signature") << QByteArray("PK\x03\x04rest", 8) << "stock.csv" << "CSV only";
        QTest::newRow("OLE signature") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") << "stock.csv" << "CSV only";
        QTest::newRow("Latin-1 bytes") << QByteArray("Name\nCaf\xE9\n") << "stock.csv" << "not UTF-8";
        QTest::newRow("empty") << QByteArray() << "stock.csv" << "empty";
        QTest::newRow("only a BOM and blank lines") << QByteArray("\xEF\xBB\xBF\r\n\r\n") << "stock.csv" << "empty";
        // The quote opened before Jam swallows the rest of the file. The message names the row
        // where it opened, which is 3 with the header as row 1 and Tea as row 2, not the end of
        // the file.
        QTest::newRow("unterminated quote") << QByteArray("Name,Price\nTea,5\n\"Jam,10\nBread,3\n") << "stock.csv"
                                            << "Row 3 opens a quote";
        QByteArray rows("Name\n");
        // The loop includes its upper bound, so it adds 100001 rows, one more than the limit.
        for (int i = 0; i <= 100000; ++i)
            rows += "Tea\n";
        QTest::newRow("more rows than an import takes")
            << rows << "stock.csv" << "The file has more than 100000 rows. Split it into files of at most 100000 rows";
        // Five bytes of header on top of 10 * 1024 * 1024 make this file five bytes too large. It
        // has only one data row, so the row limit plays no part.
        QTest::newRow("larger than an import takes") << QByteArray("Name\n") + QByteArray(10 * 1024 * 1024, 'a')
                                                     << "stock.csv" << "The file is larger than 10 MB.";
    }

    void unreadableFilesAreRefusedWithTheReason()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, fileName);
        QFETCH(QString, reason);
        ImportBackend b;
        // Both routes must read the file by the same rules. The mapping lacks the required selling
        // price, so on the import route the test also shows that a problem with the file is
        // reported ahead of one with the mapping.
        for (const std::string path : {"/import/products/preview", "/import/products"}) {
            const auto res = b.upload(path, content.toStdString(), fileName.toStdString(), R"({"0":"name"})");
            QCOMPARE(res->status, 422);
            QVERIFY2(QString::fromStdString(replyMessage(res)).contains(reason), replyMessage(res).c_str());
        }
    }

    void previewOffersFieldsAndSuggestions()
    {
        ImportBackend b;
        const Json preview =
            b.preview("Item Name,Unused,MRP,cost,Stock,hsn/sac,Category,,SKU,Low-stock level,Item\nTea,,5\n");
        // All ten fields are offered whatever the file contains. The headers here match eight of
        // them; unit and barcode get no column.
        QCOMPARE(preview["fields"].size(), std::size_t(10));
        COMPARE_JSON(preview["fields"][0], (Json{{"key", "name"}, {"label", "Name"}, {"required", true}}));
        int required = 0;
        for (const Json &field : preview["fields"])
            required += field["required"].get<bool>();
        // Name and selling price, the same two that the import insists on in mappingIsChecked.
        QCOMPARE(required, 2);
        // The second "Item" column gets nothing: the name is taken by the first.
        QCOMPARE(preview["suggestedMapping"].dump(),
                 std::string(R"({"0":"name","2":"sellingPrice","3":"purchasePrice","4":"stockQty",)"
                             R"("5":"hsnSacCode","6":"category","8":"sku","9":"lowStockThreshold"})"));
        // A blank header keeps its place in the list. Mapping keys are zero-based column
        // positions, so dropping it would shift SKU from 8 to 7 and attach the fields after it to
        // the wrong columns.
        COMPARE_JSON(preview["headers"][7], Json(""));
    }

    void previewKeepsTheFirstFiveRows()
    {
        ImportBackend b;
        std::string csv = "Name,Price\n";
        for (int i = 1; i <= 8; ++i)
            csv += "P" + std::to_string(i) + "," + std::to_string(i) + "\n";
        const Json preview = b.preview(csv);
        // All eight rows are counted although only P1 to P5 come back as samples.
        QCOMPARE(preview["totalRows"].get<int>(), 8);
        QCOMPARE(preview["sampleRows"].size(), std::size_t(5));
        COMPARE_JSON(preview["sampleRows"][4][0], Json("P5"));
    }

    void badRowsAreReportedAtTheirSpreadsheetRow()
    {
        ImportBackend b;
        // By spreadsheet row: 2 Kokum Sherbet is good, 3 has a price that is no number, 4 is
        // blank, 5 has no name, 6 has a negative price, 7 names an unknown category, 8 Sugar Cubes
        // is good. That gives six data rows, two created and four failed, with errors at 3, 5, 6
        // and 7.
        const std::string csv = "Name,Price,Stock,Category,SKU\n"
                                "Kokum Sherbet,90,6,Beverages,KOK-1\n"
                                "Bad Price,abc,1,,\n"
                                "\n"
                                ",10,,,\n"
                                "Pickle,-1,,,\n"
                                "Lost,5,,Nowhere,\n"
                                "Sugar Cubes,12,3,Groceries > Staples,\n";
        // The mapping lists column 1 before column 0, since the key and not the order of the
        // entries ties a field to its column.
        const auto res = b.upload("/import/products", csv, "stock.csv",
                                  R"({"1":"sellingPrice","0":"name","2":"stockQty","3":"category","4":"sku"})");
        QCOMPARE(res->status, 200);
        const Json result = Json::parse(res->body);
        QCOMPARE(result["totalRows"].get<int>(), 6);
        QCOMPARE(result["created"].get<int>(), 2);
        QCOMPARE(result["updated"].get<int>(), 0);
        QCOMPARE(result["failed"].get<int>(), 4);
        QCOMPARE(result["errors"].size(), std::size_t(4));
        // The header is row 1 and the blank line still counts.
        QCOMPARE(result["errors"][0]["row"].get<int>(), 3);
        QVERIFY(result["errors"][0]["message"].get<std::string>().find("abc") != std::string::npos);
        QCOMPARE(result["errors"][1]["row"].get<int>(), 5);
        QCOMPARE(result["errors"][2]["row"].get<int>(), 6);
        QCOMPARE(result["errors"][3]["row"].get<int>(), 7);
        COMPARE_JSON(result["errors"][3]["message"], Json("Category \"Nowhere\" not found"));

        const CatalogStore catalog = b.catalog();
        // The 40 demo products and the two good rows. Failed rows must leave nothing behind, and
        // good rows after a failed one must still be saved.
        QCOMPARE(catalog.products.size(), std::size_t(42));
        const auto *kokum = b.product(catalog, "Kokum Sherbet");
        QVERIFY(kokum);
        QCOMPARE(kokum->sellingPrice, 90.0);
        QCOMPARE(*kokum->categoryId, std::string("cat_beverages"));
        QCOMPARE(*kokum->sku, std::string("KOK-1"));
        // The last good row of the file, so its stock of 3 must also be the last entry in the
        // ledger. Its category was written as a path, Groceries > Staples, and resolves to the
        // child category.
        const auto *sugar = b.product(catalog, "Sugar Cubes");
        QVERIFY(sugar);
        QCOMPARE(*sugar->categoryId, std::string("cat_staples"));
        QVERIFY(!b.product(catalog, "Bad Price"));
        // Stock set by an import is in the ledger.
        QCOMPARE(catalog.ledger.back().productId, sugar->id);
        QCOMPARE(catalog.ledger.back().change, 3.0);
        QCOMPARE(catalog.ledger.back().reason, std::string("OPENING_STOCK"));

        // The new products are in the list.
        const auto list = b.client->Get("/products?search=kokum", {{"Authorization", "Bearer shop"}});
        QCOMPARE(Json::parse(list->body)["total"].get<int>(), 1);
    }

    // A row updates the product with its SKU, or without one the product with its name, and only
    // in the mapped fields.
    void rowsUpdateTheMatchingProduct()
    {
        ImportBackend b;
        // Kept in a named variable because salt and dal point into it and are read after the
        // import.
        const CatalogStore before = b.catalog();
        const auto *salt = b.product(before, "Tata Salt 1kg");
        const auto *dal = b.product(before, "Toor Dal");
        // The first row finds its product by SKU, so the different name is taken as a rename. The
        // second has no SKU and finds Toor Dal by name in another case, and its blank stock cell
        // must leave the stock as it was.
        const std::string csv = "SKU,Name,Price,Stock\n"
                                "tata-salt-1,Tata Salt (1 kg),30,70\n"
                                ",TOOR DAL,160,\n";
        const auto res = b.upload("/import/products", csv, "stock.csv",
                                  R"({"0":"sku","1":"name","2":"sellingPrice","3":"stockQty"})");
        const Json result = Json::parse(res->body);
        QCOMPARE(result["updated"].get<int>(), 2);
        QCOMPARE(result["created"].get<int>(), 0);

        const CatalogStore after = b.catalog();
        QCOMPARE(after.products.size(), before.products.size());
        const auto *newSalt = b.product(after, "Tata Salt (1 kg)");
        QVERIFY(newSalt);
        // The same id shows that the product was changed in place, not deleted and made again.
        QCOMPARE(newSalt->id, salt->id);
        QCOMPARE(newSalt->sellingPrice, 30.0);
        QCOMPARE(newSalt->stockQty, 70.0);
        // Purchase price and HSN code have no mapped column, so they must keep their values.
        QCOMPARE(newSalt->purchasePrice, salt->purchasePrice);
        QCOMPARE(newSalt->hsnSacCode, salt->hsnSacCode);
        // One entry more, not two: only the salt row gives a stock. The entry holds the difference
        // between the new and the old quantity, not the 70 from the file.
        QCOMPARE(after.ledger.size(), before.ledger.size() + 1);
        QCOMPARE(after.ledger.back().change, 70.0 - salt->stockQty);

        const auto *newDal = b.product(after, "TOOR DAL");
        QVERIFY(newDal);
        QCOMPARE(newDal->id, dal->id);
        QCOMPARE(newDal->sellingPrice, 160.0);
        QCOMPARE(newDal->stockQty, dal->stockQty);
    }

    void rowsThatBreakProductRulesFail_data()
    {
        // Each row follows the header Name,Price,HSN,Unit,Barcode,Low used by the test and breaks
        // one rule, with its other cells valid or blank, so the message can only be about that
        // rule.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("problem");
        QTest::newRow("HSN of 3 digits") << "Tea,5,123,,," << "HSN/SAC";
        QTest::newRow("HSN with letters") << "Tea,5,12AB,,," << "HSN/SAC";
        QTest::newRow("unknown unit") << "Tea,5,,dozen,," << "Unit \"dozen\" not found";
        QTest::newRow("barcode taken") << "Tea,5,,,8901725133016," << "already attached to Aashirvaad Atta 5kg";
        // The quotes keep 1,000 together as one cell. It must then be refused as a price, not read
        // as 1 or as 1000.
        QTest::newRow("group separator") << "Tea,\"1,000\",,,," << "Selling price";
        QTest::newRow("negative low-stock level") << "Tea,5,,,,-2" << "Low-stock level";
    }

    void rowsThatBreakProductRulesFail()
    {
        QFETCH(QString, row);
        QFETCH(QString, problem);
        ImportBackend b;
        const auto res = b.upload(
            "/import/products", "Name,Price,HSN,Unit,Barcode,Low\n" + row.toStdString() + "\n", "stock.csv",
            R"({"0":"name","1":"sellingPrice","2":"hsnSacCode","3":"unit","4":"barcode","5":"lowStockThreshold"})");
        const Json result = Json::parse(res->body);
        // A broken rule fails the row inside a normal reply, so the reason is found in errors and
        // not in the reply's own message.
        QCOMPARE(result["failed"].get<int>(), 1);
        const QString text = QString::fromStdString(result["errors"][0]["message"].get<std::string>());
        QVERIFY2(text.contains(problem), qPrintable(text));
        QCOMPARE(b.catalog().products.size(), std::size_t(40));
    }

    void mappingIsChecked_data()
    {
        QTest::addColumn<QString>("mapping");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not JSON") << "name" << "JSON object";
        QTest::newRow("an array") << "[\"name\"]" << "JSON object";
        // The file has columns 0 and 1, so 2 is the first position past its end. Both required
        // fields are mapped, which leaves the extra column as the only mistake.
        QTest::newRow("column past the file") << R"({"0":"name","1":"sellingPrice","2":"sku"})" << "no column 2";
        QTest::newRow("column not a number") << R"({"0":"name","x":"sellingPrice"})" << "no column x";
        QTest::newRow("unknown field") << R"({"0":"name","1":"price"})" << "unknown field";
        // Selling price is missing as well, so the message expected here also fixes which of the
        // two problems is reported first.
        QTest::newRow("field twice") << R"({"0":"name","1":"name"})" << "more than one column";
        QTest::newRow("required field missing") << R"({"0":"name"})" << "Map a column to: Selling price";
        QTest::newRow("empty") << "{}" << "Map a column to: Name, Selling price";
    }

    void mappingIsChecked()
    {
        QFETCH(QString, mapping);
        QFETCH(QString, reason);
        ImportBackend b;
        const auto res = b.upload("/import/products", "Name,Price\nTea,5\n", "stock.csv", mapping.toStdString());
        QCOMPARE(res->status, 422);
        QVERIFY2(QString::fromStdString(replyMessage(res)).contains(reason), replyMessage(res).c_str());
        // A mapping error refuses the whole file before a row is saved, so the count stays at 40
        // even though Tea is a good row.
        QCOMPARE(b.catalog().products.size(), std::size_t(40));
    }

    void requestsAreChecked()
    {
        ImportBackend b;
        // File and mapping are both good, so each refusal below is due to the token or to the
        // missing file alone.
        const std::string csv = "Name,Price\nTea,5\n";
        const std::string mapping = R"({"0":"name","1":"sellingPrice"})";
        for (const std::string path : {"/import/products/preview", "/import/products"}) {
            QCOMPARE(b.upload(path, csv, "stock.csv", mapping, "nobody")->status, 401);
            QCOMPARE(b.upload(path, csv, "stock.csv", mapping, "nostore")->status, 403);
            // The viewer belongs to the store but may only view. Even the preview, which saves
            // nothing, is refused.
            const auto viewer = b.upload(path, csv, "stock.csv", mapping, "viewer");
            QCOMPARE(viewer->status, 403);
            QVERIFY(!replyMessage(viewer).empty());
            const auto noFile = b.upload(path, csv, "", mapping);
            QCOMPARE(noFile->status, 400);
            QVERIFY(!replyMessage(noFile).empty());
        }
        // An entity without an import gets 404, and the message has to name it.
        for (const std::string entity : {"expenses", "nonsense"}) {
            const auto res = b.upload("/import/" + entity + "/preview", csv);
            QVERIFY2(res->status == 404, (entity + ": " + res->body).c_str());
            QVERIFY(replyMessage(res).find(entity) != std::string::npos);
        }
        QCOMPARE(b.catalog().products.size(), std::size_t(40));
    }

    // The largest file an import takes: every row is made once, other requests are answered while
    // it runs, and the same import sent again with its key, while it runs or after, makes nothing.
    void aLargeImportLetsOthersInAndIsMadeOnce()
    {
        using namespace std::chrono_literals;
        ImportBackend b;
        // Exactly the limit: one row more is refused in unreadableFilesAreRefusedWithTheReason.
        constexpr std::size_t rows = 100000;
        std::string csv = "Name,Phone\n";
        // The names must all differ, because a name already in the book updates that customer and
        // the created count would fall short. The phone numbers run from 9800000000 to 9800099999,
        // so they keep ten digits.
        for (std::size_t i = 0; i < rows; ++i)
            csv += "Bulk Customer " + std::to_string(i) + "," + std::to_string(9800000000 + i) + "\n";
        const std::string mapping = R"({"0":"name","1":"phone"})";
        // The three uploads below share this key, the file and the mapping, which is what makes
        // them the same import.
        const httplib::Headers keyed{{"Authorization", "Bearer shop"}, {"Idempotency-Key", "import-1"}};
        const std::size_t before = b.customerCount();

        // These three are shared between the test and the prober thread, hence atomic.
        std::atomic<bool> importing = true;
        std::atomic<int> answeredMeanwhile = 0;
        std::atomic<int> unanswered = 0;
        // Uses its own client, since the fixture's client is busy with the repeated upload during
        // part of this time.
        std::thread prober([&] {
            httplib::Client probe("127.0.0.1", b.backend->port());
            probe.set_read_timeout(60s);
            while (importing) {
                const auto res = probe.Get("/health");
                if (!res || res->status != 200) {
                    ++unanswered;
                    continue;
                }
                // Counting waits for the store lock, so a count strictly between 0 and the full
                // number shows that the import let go of the store part way. Probes before the
                // first row or after the last prove nothing and are not counted.
                const std::size_t made = b.customerCount() - before;
                if (made > 0 && made < rows)
                    ++answeredMeanwhile;
            }
        });
        // Filled by the importer thread and read only after its join, so it needs no lock.
        std::optional<httplib::Result> first;
        std::thread importer([&] {
            httplib::Client client("127.0.0.1", b.backend->port());
            client.set_read_timeout(300s);
            first.emplace(ImportBackend::uploadWith(client, "/import/customers", csv, "customers.csv", mapping, keyed));
        });
        // Normally ends once a probe has got in mid-import, so that the repeat below has a running
        // import to meet. The second condition ends the wait if the import finished without one;
        // the check of answeredMeanwhile then fails the test.
        QTRY_VERIFY_WITH_TIMEOUT(answeredMeanwhile > 0 || b.customerCount() - before == rows, 300000);
        b.client->set_read_timeout(300s);
        const auto repeated = ImportBackend::uploadWith(*b.client, "/import/customers", csv, "customers.csv", mapping, keyed);
        // The order matters: the prober keeps going until the import has been answered, and it
        // leaves its loop only after the flag is cleared, so joining it first would never return.
        importer.join();
        importing = false;
        prober.join();

        // The optional tells whether the thread stored a result, and the result inside it tells
        // whether the request got an answer. Both must hold before the reply is read.
        QVERIFY(first && *first);
        QCOMPARE((*first)->status, 200);
        COMPARE_JSON(parsed(*first)["created"], rows);
        COMPARE_JSON(parsed(*first)["failed"], 0);
        QVERIFY(answeredMeanwhile > 0);
        QCOMPARE(unanswered.load(), 0);
        QVERIFY(repeated);
        // Timing decides which answer comes: 409 if the first import was still running, or the
        // stored reply if it had just ended. Both are right so long as no customers are added.
        if (repeated->status == 409)
            QVERIFY(!replyMessage(repeated).empty());
        else
            QCOMPARE(repeated->body, (*first)->body);
        const auto after = ImportBackend::uploadWith(*b.client, "/import/customers", csv, "customers.csv", mapping, keyed);
        QCOMPARE(after->status, 200);
        QCOMPARE(after->body, (*first)->body);
        // After three uploads the book has grown by one file's worth of rows.
        QCOMPARE(b.customerCount() - before, rows);
    }

    // A restore asked for while an import runs is refused with the reason: the import lets others in
    // between its rows, and would go on writing into the restored books and count rows they no
    // longer hold. Its reply counts what the store holds when it ends; the restore goes through
    // once it has.
    void aRestoreDuringAnImportIsRefused()
    {
        using namespace std::chrono_literals;
        ImportBackend b;
        const httplib::Headers owner{{"Authorization", "Bearer shop"}};
        // Taken before the import, so restoring it at the end must bring the customer count back
        // to where it started.
        const auto backup = b.client->Get("/backup/export", owner);
        QCOMPARE(backup->status, 200);
        const httplib::MultipartFormDataItems file{{"file", backup->body, "backup.ksbak", "application/octet-stream"}};
        // The import has to be still running when the restore arrives, or the 409 below would not
        // come; the row count gives it that time.
        constexpr std::size_t rows = 60000;
        std::string csv = "Name\n";
        for (std::size_t i = 0; i < rows; ++i)
            csv += "Walk-in " + std::to_string(i) + "\n";
        const std::size_t before = b.customerCount();

        std::optional<httplib::Result> imported;
        std::thread importer([&] {
            httplib::Client client("127.0.0.1", b.backend->port());
            client.set_read_timeout(300s);
            imported.emplace(ImportBackend::uploadWith(client, "/import/customers", csv, "customers.csv",
                                                       R"({"0":"name"})", owner));
        });
        // Each look waits for the store, so the import lets it in between its turns.
        while (b.importsRunning() == 0 && b.customerCount() == before)
            std::this_thread::yield();
        b.client->set_read_timeout(300s);
        // Sent from this thread while the importer thread still waits for its own reply. The join
        // comes before the checks, so that a failed check does not return while that thread is
        // running.
        const auto restore = b.client->Post("/backup/restore", owner, file);
        importer.join();

        QCOMPARE(restore->status, 409);
        QCOMPARE(replyMessage(restore), "An import is still running in this store. Restore the backup once it has finished.");
        QVERIFY(imported && *imported);
        QCOMPARE((*imported)->status, 200);
        COMPARE_JSON(parsed(*imported)["created"], rows);
        // The refused restore changed nothing, and the import it ran into finished in full.
        QCOMPARE(b.customerCount(), before + rows);
        // The count of running imports must fall back to zero, or the store would go on refusing
        // restores.
        QCOMPARE(b.importsRunning(), 0);
        QCOMPARE(b.client->Post("/backup/restore", owner, file)->status, 200);
        QCOMPARE(b.customerCount(), before);
    }

    // Customers and suppliers: a name already in the book (any case) updates it as a whole
    // record, a blank name or a bad GSTIN fails its row, the rest are created; only manage rights
    // on the family's module (customers; purchases for suppliers) may import.
    void partySamplesCreateUpdateAndFail_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("updated"); // at least: the seeded names in the sample
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("email");
        // The name is in lower case because it is looked up without regard to case. An empty
        // phone, as for the supplier, expects a record with no phone or a blank one.
        QTest::newRow("customers") << "customers" << 4 << 2 << "kiran stores" << "9822099999" << "kiran.stores@gmail.com";
        QTest::newRow("suppliers") << "suppliers" << 3 << 1 << "vishal plastics" << "" << "vishal.plastics@gmail.com";
    }

    void partySamplesCreateUpdateAndFail()
    {
        QFETCH(QString, entity);
        QFETCH(int, saved);
        QFETCH(int, updated);
        QFETCH(QString, checked);
        QFETCH(QString, phone);
        QFETCH(QString, email);
        ImportBackend b;
        const std::string name = entity.toStdString();
        const std::string file = name + "-import.csv";
        // The leading :: picks the free function. Inside this class the plain name would mean the
        // test slot sampleFile(), which takes no file name.
        const std::string csv = ::sampleFile(file.c_str());
        const auto preview = b.upload("/import/" + name + "/preview", csv, file);
        QCOMPARE(preview->status, 200);
        // The suggested mapping is sent back unchanged as the import's mapping, so this also tests
        // that the two routes agree on its form.
        const Json mapping = Json::parse(preview->body)["suggestedMapping"];
        QCOMPARE(mapping.size(), std::size_t(5));
        QCOMPARE(b.upload("/import/" + name, csv, file, mapping.dump(), "viewer")->status, 403);

        // Returns a reference into the live store and takes no lock, so the caller has to hold the
        // store lock for as long as it uses the book.
        const auto book = [&b, &name]() -> std::vector<devbackend::PartyRecord> & {
            devbackend::DemoStore &store = b.backend->store();
            return name == "customers" ? store.customerBooks["org_1"].customers : store.supplierBooks["org_1"].suppliers;
        };
        std::size_t before = 0;
        {
            // The inner block frees the lock before the upload. Held any longer, it would keep the
            // import waiting for the store while this thread waits for the import's reply.
            const std::unique_lock storeLock = b.backend->lockStore("org_1");
            before = book().size();
        }
        const auto res = b.upload("/import/" + name, csv, file, mapping.dump());
        QCOMPARE(res->status, 200);
        const Json result = Json::parse(res->body);
        QCOMPARE(result["failed"].get<int>(), 2);
        QCOMPARE(result["created"].get<int>() + result["updated"].get<int>(), saved);
        QVERIFY(result["updated"].get<int>() >= updated);
        QCOMPARE(result["errors"].size(), std::size_t(2));

        // Held to the end of the test because party points into the live book.
        const std::unique_lock storeLock = b.backend->lockStore("org_1");
        // Only created records make the book longer; updated ones replace what was there.
        QCOMPARE(book().size(), before + std::size_t(result["created"].get<int>()));
        const devbackend::PartyRecord *party = devbackend::PartyRecord::findNamed(book(), checked.toStdString());
        QVERIFY(party);
        QCOMPARE(party->phone.value_or(""), phone.toStdString());
        QCOMPARE(party->email.value_or(""), email.toStdString());
    }

    // Bills: each row is a one-line bill priced like one made at the counter, dated noon in India
    // on its day, for the named customer or a walk-in; an unknown product or a quantity that is
    // no number fails its row; only manage rights on billing may import.
    void billSampleMakesOneLineBills()
    {
        ImportBackend b;
        const std::string csv = ::sampleFile("bills-import.csv");
        const auto preview = b.upload("/import/bills/preview", csv, "bills-import.csv");
        QCOMPARE(preview->status, 200);
        const Json mapping = Json::parse(preview->body)["suggestedMapping"];
        // Column by column: the sample's headers are the synonyms shops use.
        COMPARE_JSON(mapping, (Json{{"0", "date"}, {"1", "customer"}, {"2", "product"}, {"3", "quantity"}, {"4", "price"}}));
        QCOMPARE(b.upload("/import/bills", csv, "bills-import.csv", mapping.dump(), "viewer")->status, 403);

        // b.catalog() is a temporary that lasts until the end of this statement, so the stock is
        // copied out here. A pointer kept from it would dangle on the next line.
        const double toorDal = b.product(b.catalog(), "Toor Dal")->stockQty;
        // The lambda is called on the spot and serves to limit the lock to this one read, so that
        // the upload that follows can take the store.
        const std::size_t seeded = [&b] {
            const std::unique_lock storeLock = b.backend->lockStore("org_1");
            return b.backend->store().billBooks["org_1"].documents.size();
        }();
        const auto res = b.upload("/import/bills", csv, "bills-import.csv", mapping.dump());
        QCOMPARE(res->status, 200);
        const Json result = Json::parse(res->body);
        QCOMPARE(result["created"].get<int>(), 4);
        QCOMPARE(result["updated"].get<int>(), 0);
        QCOMPARE(result["failed"].get<int>(), 2);
        QCOMPARE(result["errors"].size(), std::size_t(2));
        QVERIFY(result["errors"][0]["message"].get<std::string>().find("Kissan Jam 1kg") != std::string::npos);
        QVERIFY(result["errors"][1]["message"].get<std::string>().find("zero") != std::string::npos);

        const std::unique_lock storeLock = b.backend->lockStore("org_1");
        // From here on the live store is read directly. b.catalog() takes the lock already held
        // here, so it must not be called below.
        devbackend::DemoStore &store = b.backend->store();
        const auto &documents = store.billBooks["org_1"].documents;
        QCOMPARE(documents.size(), seeded + 4); // the seeded bills and other documents, then the rows
        // Good rows are appended in file order and failed ones add nothing, so the four new bills
        // are the last four documents, with this one first.
        const Json &salt = documents[documents.size() - 4].record;
        QVERIFY(salt["invoiceNumber"] == "INV-000251");
        QVERIFY(salt["customerName"] == "Salt & Spice Traders");
        // Noon in India is 06:30 UTC, as India is five and a half hours ahead. The day stays 1
        // March in both.
        QVERIFY(salt["billDate"] == "2025-03-01T06:30:00.000Z");
        QCOMPARE(salt["items"].size(), std::size_t(1));
        QCOMPARE(salt["items"][0]["unitPriceAtSale"].get<double>(), 27.0);
        QVERIFY(salt["createdByName"].is_null());
        const Json &atta = documents[documents.size() - 3].record;
        // A walk-in has a null customer name, not an empty string.
        QVERIFY(atta["customerName"].is_null());
        QVERIFY(atta["billDate"] == "2025-03-05T06:30:00.000Z");
        // A SKU names the product as well as its name.
        QVERIFY(documents[documents.size() - 2].record["items"][0]["productName"] == "Amul Ghee 1L");
        // The sale takes the stock like one at the counter.
        const CatalogStore::Product *dal = b.product(store.catalogs["org_1"], "Toor Dal");
        QVERIFY(dal);
        // The quantity sold is 2.5, which also shows that fractions are kept and not rounded to
        // whole units.
        QCOMPARE(dal->stockQty, toorDal - 2.5);
    }

    // The sample shipped for trying the wizard does what it promises.
    void sampleFile()
    {
        ImportBackend b;
        const std::string csv = ::sampleFile();
        // The mark tells spreadsheet programs that the file is UTF-8, which its Devanagari product
        // name needs. The preview below must still read the first header without it.
        QVERIFY(csv.compare(0, 3, "\xEF\xBB\xBF") == 0);
        const Json preview = b.preview(csv, "products-import.csv");
        QCOMPARE(preview["totalRows"].get<int>(), 5);
        COMPARE_JSON(preview["sampleRows"][0][0], Json("Kissan Mixed Fruit Jam, 500g"));
        // Equal sizes mean that every column of the sample gets a suggestion, so it can be
        // imported without mapping anything by hand.
        QCOMPARE(preview["suggestedMapping"].size(), preview["headers"].size());

        const auto res = b.upload("/import/products", csv, "products-import.csv", preview["suggestedMapping"].dump());
        const Json result = Json::parse(res->body);
        // Three created, one updated and one failed account for all five rows counted in the
        // preview.
        QCOMPARE(result["created"].get<int>(), 3);
        QCOMPARE(result["updated"].get<int>(), 1);
        QCOMPARE(result["failed"].get<int>(), 1);
        QCOMPARE(result["errors"][0]["row"].get<int>(), 5);
        const CatalogStore catalog = b.catalog();
        QVERIFY(b.product(catalog, "पारले मोनाको बिस्कुट"));
        QCOMPARE(b.product(catalog, "Tata Salt 1kg")->sellingPrice, 29.0);
    }
};

TESSALY_GUILESS_TEST(ImportRoutesTest)
#include "test_import_routes.moc"
