#include "owner_backend.h"
#include "support/test_main.h"

#include <QTest>

using devbackend::Json;
using namespace std::chrono;

namespace {

std::string exportPath(const std::string &dataset, const std::string &format)
{
    return "/export/" + dataset + "?format=" + format;
}

Json exportedTable(OwnerBackend &b, const std::string &dataset)
{
    const auto reply = b.get(exportPath(dataset, "json"));
    if (!reply || reply->status != 200)
        return Json();
    return Json::parse(reply->body);
}

// The first cell of every row: the date, in the bills' and expenses' tables.
std::vector<std::string> exportedDates(const Json &table)
{
    std::vector<std::string> dates;
    for (const Json &row : table["rows"])
        dates.push_back(row[0].get<std::string>());
    return dates;
}

} // namespace

class ExportRoutesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Readers of the JSON table tell counts from money and flags by the JSON kind alone.
    void productTableKeepsTheKinds()
    {
        OwnerBackend b;
        const Json table = exportedTable(b, "products");
        QVERIFY(table.is_object());
        const Json &headers = table["headers"];
        QCOMPARE(headers.size(), table["rows"][0].size());
        const auto column = [&](const std::string &name) {
            return static_cast<std::size_t>(std::find(headers.begin(), headers.end(), name) - headers.begin());
        };
        for (const Json &row : table["rows"]) {
            QVERIFY(row[column("Selling price (₹)")].is_number_float());
            QVERIFY(row[column("Active")].is_boolean());
            const Json &stock = row[column("Stock")];
            QVERIFY(stock.is_number());
            QCOMPARE(stock.is_number_integer(), stock.get<double>() == std::floor(stock.get<double>()));
        }
        // A whole price still carries its fraction, and empty cells are null, never "".
        QVERIFY(table.dump().find(".0,") != std::string::npos);
        for (const Json &row : table["rows"]) {
            for (const Json &cell : row)
                QVERIFY(cell != Json(""));
        }
    }

    // The CSV is UTF-8 as the report exports write it: the rupee sign and Devanagari survive.
    void csvKeepsTheTexts()
    {
        OwnerBackend b;
        const auto created = b.post("/customers", Json{{"name", "रमेश किराना"}});
        QVERIFY(created);
        QCOMPARE(created->status, 201);
        const auto csv = b.get(exportPath("customers", "csv"));
        QVERIFY(csv);
        QCOMPARE(csv->status, 200);
        QVERIFY(csv->get_header_value("Content-Type").starts_with("text/csv"));
        QVERIFY(csv->body.find("रमेश किराना") != std::string::npos);
        const auto products = b.get(exportPath("products", "csv"));
        QVERIFY(products && products->body.find("Selling price (₹)") != std::string::npos);
        const auto xlsx = b.get(exportPath("bills", "xlsx"));
        QVERIFY(xlsx);
        QCOMPARE(xlsx->status, 200);
        QVERIFY(xlsx->body.starts_with("PK"));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown dataset") << QByteArray("/export/suppliers?format=csv") << QByteArray("shop") << 404;
        QTest::newRow("unknown format") << QByteArray("/export/products?format=pdf") << QByteArray("shop") << 400;
        QTest::newRow("no format") << QByteArray("/export/products") << QByteArray("shop") << 400;
        QTest::newRow("viewer") << QByteArray("/export/customers?format=csv") << QByteArray("viewer") << 403;
    }
    void refusals()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, token);
        QFETCH(int, status);
        OwnerBackend b;
        {
            const std::unique_lock accounts = b.backend->lockAccounts();
            b.backend->store().accessTokens["viewer"] = {"usr_4", "org_1", b.backend->now() + 1h};
        }
        const auto reply = b.client->Get(path.constData(), {{"Authorization", "Bearer " + token.toStdString()}});
        QVERIFY(reply);
        QCOMPARE(reply->status, status);
        QVERIFY(Json::parse(reply->body).contains("message"));
    }

    // The trailing 30 India days start at midnight IST 29 days before today: the rent paid on
    // 1 March (18:30 UTC the day before) is in on 30 March and out on 31 March.
    void expensesOfTheTrailingThirtyDays_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("rentIn");
        QTest::newRow("30 March") << 30 << true;
        QTest::newRow("31 March") << 31 << false;
    }
    void expensesOfTheTrailingThirtyDays()
    {
        QFETCH(int, day);
        QFETCH(bool, rentIn);
        OwnerBackend b;
        const auto now = sys_days(year(2025) / March / day) + hours(12);
        b.backend->setNow([now] { return now; });
        const Json table = exportedTable(b, "expenses");
        const std::vector<std::string> dates = exportedDates(table);
        QVERIFY(!dates.empty());
        QCOMPARE(dates.front() == "01/03/2025", rentIn);
        for (const Json &row : table["rows"])
            QVERIFY(row[3].is_number_float());
    }
};

TESSALY_TEST(ExportRoutesTest)
#include "test_export_routes.moc"
