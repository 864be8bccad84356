#include "dev_backend/reports/report_sheet.h"
#include "gst_day_backend.h"
#include "support/test_main.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

using devbackend::Json;

namespace {

long long rowPaise(const Json &value)
{
    return std::llround(value.get<double>() * 100);
}

// One line of a document: the product's name, the quantity and the price before tax.
struct RowLine {
    std::string product;
    double quantity = 0;
    double price = 0;
};

// A bill dated 11:00 in India on day, unpaid; customerId empty for a walk-in.
Json rowBill(OwnerBackend &b, const std::string &day, const std::vector<RowLine> &lines, const std::string &customerId)
{
    Json items = Json::array();
    for (const RowLine &line : lines) {
        items.push_back(
            Json{{"productId", productNamed(b, line.product)}, {"quantity", line.quantity}, {"unitPriceOverride", line.price}});
    }
    Json body{{"items", items}, {"taxMode", "WITH_GST"}, {"billDate", day + "T05:30:00.000Z"}};
    if (!customerId.empty())
        body["customerId"] = customerId;
    const auto made = b.post("/bills", body);
    return made && made->status == 201 ? parsed(made) : Json(Json::value_t::discarded);
}

// Takes back, today and in cash, the quantity given for each line of the bill (none for a line
// left out).
Json rowReturn(OwnerBackend &b, const Json &bill, const std::vector<double> &quantities)
{
    Json items = Json::array();
    for (std::size_t i = 0; i < quantities.size(); ++i) {
        if (quantities[i] > 0)
            items.push_back(Json{{"billItemId", bill["items"][i]["id"]}, {"quantity", quantities[i]}});
    }
    const auto made = b.post("/returns", Json{{"billId", bill["id"]},
                                              {"items", items},
                                              {"reason", "Damaged"},
                                              {"refundMethod", "ACCOUNT"},
                                              {"accountId", "acc_cash"}});
    return made && made->status == 201 ? parsed(made) : Json(Json::value_t::discarded);
}

// An HSN/SAC row as the tests name it: "code|unit|rate|quantity".
std::string hsnRowKey(const Json &row)
{
    const auto text = [](const Json &value) { return value.is_string() ? value.get<std::string>() : std::string("-"); };
    const auto number = [](const Json &value) { return QString::number(value.get<double>()).toStdString(); };
    return text(row["hsnSacCode"]) + "|" + text(row["unit"]) + "|" + number(row["ratePercent"]) + "|"
           + number(row["totalQuantity"]);
}

} // namespace

class GstReturnRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void invoiceValueIsTheWholeInvoice_data();
    void invoiceValueIsTheWholeInvoice();
    void purchaseValueIsTheWholePurchase();
    void hsnRowsAreOneCodeUnitAndRate_data();
    void hsnRowsAreOneCodeUnitAndRate();
};

void GstReturnRowsTest::invoiceValueIsTheWholeInvoice_data()
{
    QTest::addColumn<QString>("customerId");
    QTest::addColumn<bool>("walkInToo"); // a walk-in's bill of the same day beside it
    QTest::newRow("registered, within the state") << "cus_1" << false;
    QTest::newRow("registered, another state") << "cus_5" << false;
    QTest::newRow("beside a walk-in's bill") << "cus_1" << true;
}

// GSTR-1 files a B2B invoice as one row per rate, each with the taxable value and tax of its rate
// and the whole invoice's value (round-off included), not its rate's share; the summary's value
// counts each invoice once, B2C ones too, so it is what was invoiced.
void GstReturnRowsTest::invoiceValueIsTheWholeInvoice()
{
    QFETCH(QString, customerId);
    QFETCH(bool, walkInToo);
    OwnerBackend b;
    const std::string day = "2019-07-20";
    setIstDay(b, day);
    // 117.99 at 18 % and 42.57 or 42.58 at 5 % (each head rounded on its own), invoiced as 161.00.
    const Json bill =
        rowBill(b, day, {{"Parle-G 800g", 1, 99.99}, {"Madhur Sugar 1kg", 1, 40.55}}, customerId.toStdString());
    QVERIFY(bill.is_object());
    QCOMPARE(rowPaise(bill["grandTotal"]), 16100LL);
    long long invoiced = rowPaise(bill["grandTotal"]);
    if (walkInToo) {
        const Json walkIn = rowBill(b, day, {{"Parle-G 800g", 3, 33.33}}, "");
        QVERIFY(walkIn.is_object());
        invoiced += rowPaise(walkIn["grandTotal"]);
    }

    const Json gstr1 = reportOf(b, "/reports/gstr1", day, day);
    const Json &rows = gstr1["b2b"];
    QCOMPARE(rows.size(), std::size_t(2));
    long long rowSums = 0;
    for (const Json &row : rows) {
        QVERIFY(row["billId"] == bill["id"]);
        QCOMPARE(rowPaise(row["invoiceValue"]), 16100LL);
        rowSums += rowPaise(row["taxableAmount"]) + rowPaise(row["cgstAmount"]) + rowPaise(row["sgstAmount"])
                   + rowPaise(row["igstAmount"]) + rowPaise(row["cessAmount"]);
    }
    // The rows' own figures come to less: the invoice's round-off is in its value alone.
    QCOMPARE(rowSums, rowPaise(bill["taxableAmount"]) + rowPaise(bill["cgstAmount"]) + rowPaise(bill["sgstAmount"])
                          + rowPaise(bill["igstAmount"]) + rowPaise(bill["cessAmount"]));
    QVERIFY(rowSums != 16100);
    QCOMPARE(rowPaise(gstr1["summary"]["totalValue"]), invoiced);
    // The export writes each rate's row with the invoice's value, and the summary's once.
    const std::string csv = csvOf(b, "/reports/gstr1", day, day);
    std::size_t valued = 0;
    for (std::size_t at = csv.find("\nB2B,"); at != std::string::npos; at = csv.find("\nB2B,", at + 1)) {
        const std::string line = csv.substr(at + 1, csv.find('\n', at + 1) - at - 1);
        valued += line.find(",161.00,") != std::string::npos;
    }
    QCOMPARE(valued, std::size_t(2));
}

// A purchase is its twin: each rate's row of a registered supplier's purchase carries the whole
// purchase's value, and GSTR-2's total counts each purchase once.
void GstReturnRowsTest::purchaseValueIsTheWholePurchase()
{
    OwnerBackend b;
    const std::string day = "2019-07-20";
    setIstDay(b, day);
    const Json body{{"supplierId", "sup_1"},
                    {"supplierName", "Deccan Wholesale"},
                    {"purchaseDate", day + "T05:30:00.000Z"},
                    {"items", Json::array({Json{{"productId", "prd_23"}, {"quantity", 4}, {"purchaseRate", 50},
                                                {"cgstPercent", 9}, {"sgstPercent", 9}, {"igstPercent", 0}},
                                           Json{{"productId", "prd_3"}, {"quantity", 2}, {"purchaseRate", 45},
                                                {"cgstPercent", 2.5}, {"sgstPercent", 2.5}, {"igstPercent", 0}}})}};
    const auto made = b.post("/purchases", body);
    QVERIFY(made && made->status == 201);
    const Json bought = parsed(made);
    const long long value = rowPaise(bought["grandTotal"]);
    QCOMPARE(value, 23600LL + 9450LL);

    const Json gstr2 = reportOf(b, "/reports/gstr2", day, day);
    QCOMPARE(gstr2["b2b"].size(), std::size_t(2));
    for (const Json &row : gstr2["b2b"]) {
        QVERIFY(row["purchaseId"] == bought["id"]);
        QCOMPARE(rowPaise(row["invoiceValue"]), value);
    }
    QCOMPARE(rowPaise(gstr2["summary"]["totalValue"]), value);
}

void GstReturnRowsTest::hsnRowsAreOneCodeUnitAndRate_data()
{
    // Each line: product, quantity billed at 100.00, quantity taken back the same day.
    QTest::addColumn<QStringList>("products");
    QTest::addColumn<QList<double>>("billed");
    QTest::addColumn<QList<double>>("returned");
    QTest::addColumn<QStringList>("rows"); // code|unit|rate|quantity, in the reply's order
    QTest::newRow("one code in two units at two rates")
        << QStringList{"India Gate Basmati Rice 1kg", "Sona Masoori Rice (loose)"} << QList<double>{2, 2.5}
        << QList<double>{0, 0} << QStringList{"1006|kg|0|2.5", "1006|pack|5|2"};
    QTest::newRow("one code and rate in two units")
        << QStringList{"Amul Ghee 1L", "Amul Butter 500g"} << QList<double>{1, 2} << QList<double>{0, 0}
        << QStringList{"0405|litre|12|1", "0405|pcs|12|2"};
    QTest::newRow("two products of one code, unit and rate, and one at another rate")
        << QStringList{"Haldiram's Aloo Bhujia 400g", "Bikaji Bhujia 1kg", "Mixture Namkeen (loose)"}
        << QList<double>{1, 1, 0.5} << QList<double>{0, 0, 0} << QStringList{"2106|kg|5|0.5", "2106|pack|12|2"};
    QTest::newRow("a row all of which came back is left out")
        << QStringList{"Amul Taaza Milk 1L", "India Gate Basmati Rice 1kg"} << QList<double>{2, 1}
        << QList<double>{2, 0} << QStringList{"1006|pack|5|1"};
}

// The HSN/SAC summary (and GSTR-1's and GSTR-9's table of it, and the exports) has one row per
// code, unit and rate, so no row adds kilograms to packs or one rate's goods to another's; a row
// that nets to nothing is left out; the totals are what the lines come to, as before.
void GstReturnRowsTest::hsnRowsAreOneCodeUnitAndRate()
{
    QFETCH(QStringList, products);
    QFETCH(QList<double>, billed);
    QFETCH(QList<double>, returned);
    QFETCH(QStringList, rows);
    OwnerBackend b;
    const std::string day = "2019-07-20";
    setIstDay(b, day);
    std::vector<RowLine> lines;
    for (qsizetype i = 0; i < products.size(); ++i)
        lines.push_back({products[i].toStdString(), billed[i], 100});
    const Json bill = rowBill(b, day, lines, "cus_1");
    QVERIFY(bill.is_object());
    if (std::any_of(returned.cbegin(), returned.cend(), [](double quantity) { return quantity > 0; }))
        QVERIFY(rowReturn(b, bill, {returned.cbegin(), returned.cend()}).is_object());

    const Json hsn = reportOf(b, "/reports/hsn-sac-summary", day, day);
    QStringList keys;
    long long taxable = 0, tax = 0;
    for (const Json &row : hsn["rows"]) {
        keys << QString::fromStdString(hsnRowKey(row));
        taxable += rowPaise(row["taxableAmount"]);
        tax += rowPaise(row["totalTax"]);
    }
    QCOMPARE(keys, rows);
    // The totals: the bill's less what came back, as GSTR-1's rows less its notes.
    const Json gstr1 = reportOf(b, "/reports/gstr1", day, day);
    long long filedTaxable = 0, filedTax = 0;
    for (const Json &row : gstr1["b2b"]) {
        filedTaxable += rowPaise(row["taxableAmount"]);
        filedTax += rowPaise(row["cgstAmount"]) + rowPaise(row["sgstAmount"]) + rowPaise(row["igstAmount"])
                    + rowPaise(row["cessAmount"]);
    }
    for (const Json &note : gstr1["creditNotes"]) {
        filedTaxable -= rowPaise(note["taxableAmount"]);
        filedTax -= rowPaise(note["cgstAmount"]) + rowPaise(note["sgstAmount"]) + rowPaise(note["igstAmount"])
                    + rowPaise(note["cessAmount"]);
    }
    QCOMPARE(taxable, rowPaise(hsn["totalTaxableAmount"]));
    QCOMPARE(tax, rowPaise(hsn["totalTax"]));
    QCOMPARE(taxable, filedTaxable);
    QCOMPARE(tax, filedTax);
    QVERIFY(gstr1["hsnSac"] == hsn["rows"]);
    QVERIFY(reportOf(b, "/reports/gstr9", day, day)["hsnSac"] == hsn["rows"]);
    // The export names the unit and the rate of each row.
    const std::string csv = csvOf(b, "/reports/hsn-sac-summary", day, day);
    QVERIFY(csv.find("HSN/SAC,Unit,Rate %,Quantity,") != std::string::npos);
    for (const Json &row : hsn["rows"]) {
        const std::string line = "\n" + row["hsnSacCode"].get<std::string>() + "," + row["unit"].get<std::string>()
                                 + "," + devbackend::ReportSheet::rateText(row["ratePercent"].get<double>()) + ",";
        QVERIFY2(csv.find(line) != std::string::npos, line.c_str());
    }
}

TESSALY_TEST(GstReturnRowsTest)

#include "test_gst_return_rows.moc"
