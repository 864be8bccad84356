#include "dev_backend/dev_backend.h"
#include "support/reply_json.h"
#include "support/test_main.h"

#include <httplib.h>
#include <zip.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

using devbackend::Json;

using namespace std::chrono_literals;

namespace {

// The demo back-end with the owner's token "shop" and "noGst" for a member of another store
// without rights on GST reports; a product of org_1 with an HSN/SAC code and one without.
struct ReportBackend {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;
    std::string codedProduct;
    std::string codedProductCode;
    std::string uncodedProduct;

    ReportBackend()
    {
        backend = std::make_unique<devbackend::DevBackend>(devbackend::DemoStore::withDemoData());
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
        client->set_url_encode(false);
        std::lock_guard lock(backend->mutex());
        auto &store = backend->store();
        store.accessTokens["shop"] = {"usr_1", "org_1", backend->now() + 1h};
        store.accessTokens["noGst"] = {"usr_2", "org_4", backend->now() + 1h};
        for (const auto &product : store.catalogs["org_1"].products) {
            if (!product.isActive)
                continue;
            if (product.hsnSacCode && !product.hsnSacCode->empty() && codedProduct.empty()) {
                codedProduct = product.id;
                codedProductCode = *product.hsnSacCode;
            }
        }
        // Every seeded product has its code; one without stands for a product a bill to a buyer
        // without a GSTIN may still carry.
        devbackend::CatalogStore::Product uncoded = *store.catalogs["org_1"].product(codedProduct);
        uncoded.id = uncodedProduct = "prd_uncoded";
        uncoded.name = "Loose Jaggery";
        uncoded.hsnSacCode.reset();
        store.catalogs["org_1"].products.push_back(uncoded);
    }

    httplib::Result get(const std::string &path, const std::string &token = "shop")
    {
        return client->Get(path.c_str(), {{"Authorization", "Bearer " + token}});
    }

    // Files a bill of one unit of each product at the instant, 10 % off the bill.
    void bill(const std::string &at, const std::string &taxMode = "WITH_GST")
    {
        const Json body{{"items", Json::array({Json{{"productId", codedProduct}, {"quantity", 1.5}},
                                               Json{{"productId", uncodedProduct}, {"quantity", 1}}})},
                        {"billDiscountPercent", 10},
                        {"taxMode", taxMode},
                        {"billDate", at}};
        const auto res = client->Post("/bills", {{"Authorization", "Bearer shop"}}, body.dump(), "application/json");
        QVERIFY(res);
        QCOMPARE(res->status, 201);
    }

    Json summary(const std::string &from, const std::string &to)
    {
        const auto res = get("/reports/hsn-sac-summary?from=" + from + "&to=" + to);
        if (!res || res->status != 200)
            return Json();
        return parsed(res);
    }
};

long long paise(const Json &value)
{
    return std::llround(value.get<double>() * 100);
}

// A row's figures by code ("" for the row without one), in paise; quantity in thousandths.
std::map<std::string, std::map<std::string, long long>> rowsByCode(const Json &report)
{
    std::map<std::string, std::map<std::string, long long>> rows;
    for (const Json &row : report["rows"]) {
        auto &figures = rows[row["hsnSacCode"].is_null() ? "" : row["hsnSacCode"].get<std::string>()];
        for (const auto &[key, value] : row.items()) {
            if (key != "hsnSacCode")
                figures[key] = key == "totalQuantity" ? std::llround(value.get<double>() * 1000) : paise(value);
        }
    }
    return rows;
}

// The one file of an .xlsx archive, or empty.
std::string zipEntry(const std::string &archive, const char *name)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t *zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    std::string content;
    if (zip) {
        if (zip_file_t *file = zip_fopen(zip, name, 0)) {
            char buffer[4096];
            for (zip_int64_t n; (n = zip_fread(file, buffer, sizeof buffer)) > 0;)
                content.append(buffer, static_cast<std::size_t>(n));
            zip_fclose(file);
        }
        zip_close(zip);
    } else {
        zip_source_free(source);
    }
    zip_error_fini(&error);
    return content;
}

} // namespace

class ReportRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hsnSummaryAddsUpAndPutsTheUncodedLast();
    void twoMonthsAreTheRangeOverBoth();
    void refusals_data();
    void refusals();
    void exportsCarryTheSameRows();
};

void ReportRoutesTest::hsnSummaryAddsUpAndPutsTheUncodedLast()
{
    ReportBackend b;
    QVERIFY(!b.codedProduct.empty() && !b.uncodedProduct.empty());
    b.bill("2019-03-10T06:00:00.000Z");
    b.bill("2019-03-12T06:00:00.000Z");
    // No GST and reverse charge are in no GST report.
    b.bill("2019-03-11T06:00:00.000Z", "WITHOUT_GST");
    b.bill("2019-03-11T07:00:00.000Z", "REVERSE_GST");

    const Json report = b.summary("2019-02-28T18:30:00.000Z", "2019-03-31T18:29:59.999Z");
    QVERIFY(report.is_object());
    QCOMPARE(report["from"].get<std::string>(), std::string("2019-02-28T18:30:00.000Z"));
    QCOMPARE(report["to"].get<std::string>(), std::string("2019-03-31T18:29:59.999Z"));
    const Json &rows = report["rows"];
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows[0]["hsnSacCode"].get<std::string>(), b.codedProductCode);
    QVERIFY(rows[1]["hsnSacCode"].is_null());
    QCOMPARE(rows[0]["totalQuantity"].get<double>(), 3.0);
    QCOMPARE(rows[1]["totalQuantity"].get<double>(), 2.0);

    std::map<std::string, long long> sums;
    for (const Json &row : rows) {
        const long long tax =
            paise(row["cgstAmount"]) + paise(row["sgstAmount"]) + paise(row["igstAmount"]) + paise(row["cessAmount"]);
        QCOMPARE(paise(row["totalTax"]), tax);
        QCOMPARE(paise(row["totalValue"]), paise(row["taxableAmount"]) + tax);
        QVERIFY(paise(row["taxableAmount"]) > 0);
        for (const char *key : {"taxableAmount", "cgstAmount", "sgstAmount", "igstAmount", "cessAmount", "totalTax",
                                "totalValue"})
            sums[key] += paise(row[key]);
    }
    QCOMPARE(paise(report["totalTaxableAmount"]), sums["taxableAmount"]);
    QCOMPARE(paise(report["totalCgstAmount"]), sums["cgstAmount"]);
    QCOMPARE(paise(report["totalSgstAmount"]), sums["sgstAmount"]);
    QCOMPARE(paise(report["totalIgstAmount"]), sums["igstAmount"]);
    QCOMPARE(paise(report["totalCessAmount"]), sums["cessAmount"]);
    QCOMPARE(paise(report["totalTax"]), sums["totalTax"]);
    QCOMPARE(paise(report["totalValue"]), sums["totalValue"]);

    // The taxable values are after the bill discount: the two bills' taxable, to the paisa.
    long long billsTaxable = 0;
    {
        std::lock_guard lock(b.backend->mutex());
        for (const auto &document : b.backend->store().billsOf("org_1").documents) {
            const std::string date = document.record["billDate"].get<std::string>();
            if (document.family == "bills" && date.starts_with("2019-03") && document.record["taxMode"] == "WITH_GST")
                billsTaxable += paise(document.record["taxableAmount"]);
        }
    }
    QCOMPARE(paise(report["totalTaxableAmount"]), billsTaxable);
}

void ReportRoutesTest::twoMonthsAreTheRangeOverBoth()
{
    ReportBackend b;
    // The last instant of 31 March in India, and the first of 1 April.
    b.bill("2019-03-31T18:29:59.000Z");
    b.bill("2019-03-31T18:30:00.000Z");
    b.bill("2019-04-20T06:00:00.000Z");

    const Json march = b.summary("2019-02-28T18:30:00.000Z", "2019-03-31T18:29:59.999Z");
    const Json april = b.summary("2019-03-31T18:30:00.000Z", "2019-04-30T18:29:59.999Z");
    const Json both = b.summary("2019-02-28T18:30:00.000Z", "2019-04-30T18:29:59.999Z");
    QVERIFY(march.is_object() && april.is_object() && both.is_object());
    const auto marchRows = rowsByCode(march);
    const auto aprilRows = rowsByCode(april);
    QCOMPARE(marchRows.at("").at("totalQuantity"), 1000LL);
    QCOMPARE(aprilRows.at("").at("totalQuantity"), 2000LL);

    auto added = marchRows;
    for (const auto &[code, figures] : aprilRows) {
        for (const auto &[key, value] : figures)
            added[code][key] += value;
    }
    QCOMPARE(rowsByCode(both), added);
    for (const char *key : {"totalTaxableAmount", "totalTax", "totalValue"})
        QCOMPARE(paise(both[key]), paise(march[key]) + paise(april[key]));
}

void ReportRoutesTest::refusals_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("status");

    QTest::newRow("no from") << "?to=2019-03-31T18:29:59.999Z" << "shop" << 400;
    QTest::newRow("unparsable to") << "?from=2019-02-28T18:30:00.000Z&to=March" << "shop" << 400;
    QTest::newRow("from after to") << "?from=2019-04-01T00:00:00.000Z&to=2019-03-01T00:00:00.000Z" << "shop" << 400;
    QTest::newRow("no GST report rights")
        << "?from=2019-02-28T18:30:00.000Z&to=2019-03-31T18:29:59.999Z" << "noGst" << 403;
}

void ReportRoutesTest::refusals()
{
    QFETCH(QString, query);
    QFETCH(QString, token);
    QFETCH(int, status);
    ReportBackend b;
    for (const char *path : {"/reports/hsn-sac-summary", "/reports/hsn-sac-summary/export.csv",
                             "/reports/hsn-sac-summary/export.xlsx"}) {
        const auto res = b.get(path + query.toStdString(), token.toStdString());
        QVERIFY(res);
        QCOMPARE(res->status, status);
        QVERIFY(!replyMessage(res).empty());
    }
}

void ReportRoutesTest::exportsCarryTheSameRows()
{
    ReportBackend b;
    b.bill("2019-03-10T06:00:00.000Z");
    const std::string query = "?from=2019-02-28T18:30:00.000Z&to=2019-03-31T18:29:59.999Z";
    const Json report = b.summary("2019-02-28T18:30:00.000Z", "2019-03-31T18:29:59.999Z");

    const auto csv = b.get("/reports/hsn-sac-summary/export.csv" + query);
    QVERIFY(csv);
    QCOMPARE(csv->status, 200);
    QCOMPARE(csv->get_header_value("Content-Type"), std::string("text/csv; charset=utf-8"));
    const std::string &text = csv->body;
    QVERIFY(text.starts_with("\xEF\xBB\xBF" "HSN/SAC,Quantity,Taxable Value (\u20b9),"));
    // The header, a line per row and the total.
    QCOMPARE(std::count(text.begin(), text.end(), '\n'), static_cast<long>(report["rows"].size() + 2));
    QVERIFY(text.find("\r\n" + b.codedProductCode + ",1.5,") != std::string::npos);
    QVERIFY(text.find("\r\nNot set,1,") != std::string::npos);
    char totalLine[64];
    std::snprintf(totalLine, sizeof totalLine, "\r\nTotal,,%.2f,", report["totalTaxableAmount"].get<double>());
    QVERIFY2(text.find(totalLine) != std::string::npos, text.c_str());

    const auto xlsx = b.get("/reports/hsn-sac-summary/export.xlsx" + query);
    QVERIFY(xlsx);
    QCOMPARE(xlsx->status, 200);
    QCOMPARE(xlsx->get_header_value("Content-Type"),
             std::string("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
    QVERIFY(!zipEntry(xlsx->body, "[Content_Types].xml").empty());
    const std::string sheet = zipEntry(xlsx->body, "xl/worksheets/sheet1.xml");
    QVERIFY(sheet.find("<t xml:space=\"preserve\">Taxable Value (\u20b9)</t>") != std::string::npos);
    QVERIFY(sheet.find("<t xml:space=\"preserve\">Not set</t>") != std::string::npos);
    QVERIFY(sheet.find("<row r=\"" + std::to_string(report["rows"].size() + 2) + "\">") != std::string::npos);
}

TESSALY_TEST(ReportRoutesTest)

#include "test_report_routes.moc"
