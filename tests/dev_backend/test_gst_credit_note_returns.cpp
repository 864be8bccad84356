#include "gst_day_backend.h"
#include "owner_backend.h"
#include "support/test_main.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

using devbackend::Json;

namespace {

long long notePaise(const Json &value)
{
    return std::llround(value.get<double>() * 100);
}

// A bill dated 11:00 in India on day, one line of quantity of each product at price (tax on
// top), unpaid; customerId empty for a walk-in.
Json billOf(OwnerBackend &b, const std::string &day, const std::vector<std::pair<std::string, double>> &lines,
            double quantity, const std::string &customerId, const std::string &taxMode = "WITH_GST")
{
    Json items = Json::array();
    for (const auto &[productId, price] : lines)
        items.push_back(Json{{"productId", productId}, {"quantity", quantity}, {"unitPriceOverride", price}});
    Json body{{"items", items}, {"taxMode", taxMode}, {"billDate", day + "T05:30:00.000Z"}};
    if (!customerId.empty())
        body["customerId"] = customerId;
    const auto made = b.post("/bills", body);
    return made && made->status == 201 ? parsed(made) : Json(Json::value_t::discarded);
}

// Takes back quantity of every line of bill today, refunded in cash.
Json takeBack(OwnerBackend &b, const Json &bill, double quantity)
{
    Json items = Json::array();
    for (const Json &line : bill["items"])
        items.push_back(Json{{"billItemId", line["id"]}, {"quantity", quantity}});
    const auto made = b.post("/returns", Json{{"billId", bill["id"]},
                                              {"items", items},
                                              {"reason", "Damaged"},
                                              {"refundMethod", "ACCOUNT"},
                                              {"accountId", "acc_cash"}});
    return made && made->status == 201 ? parsed(made) : Json(Json::value_t::discarded);
}

// The figures of an outward table in the order the tests give them: taxable value, nil-rated
// value, IGST, CGST, SGST.
QList<qlonglong> outwardFigures(const Json &taxable, const Json &nilRated, const char *nilRatedKey)
{
    return {notePaise(taxable["taxableValue"]), notePaise(nilRated[nilRatedKey]), notePaise(taxable["igstAmount"]),
            notePaise(taxable["cgstAmount"]), notePaise(taxable["sgstAmount"])};
}

} // namespace

class GstCreditNoteReturnsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notesBeyondTheSuppliesAreCarried_data();
    void notesBeyondTheSuppliesAreCarried();
    void gstr1FilesEachNotePerRate_data();
    void gstr1FilesEachNotePerRate();
    void b2cRowsAreNetOfTheirNotes_data();
    void b2cRowsAreNetOfTheirNotes();
    void hsnSummaryIsNetOfFiledNotes_data();
    void hsnSummaryIsNetOfFiledNotes();
    void leftOutBillsAreNamed_data();
    void leftOutBillsAreNamed();
};

void GstCreditNoteReturnsTest::notesBeyondTheSuppliesAreCarried_data()
{
    QTest::addColumn<QString>("billDay");     // the bill the note takes back, 180.00 of one product
    QTest::addColumn<QString>("customerId");  // its customer ("cus_5" is in Karnataka: IGST)
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("noteDay");
    QTest::addColumn<bool>("saleOnNoteDay");  // 500.00 of Parle-G to a walk-in that day
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // Taxable value, nil-rated value, IGST, CGST, SGST in paise.
    QTest::addColumn<QList<qlonglong>>("filed");
    QTest::addColumn<QList<qlonglong>>("excess");
    QTest::newRow("IGST of an earlier bill beyond the day's")
        << "2019-07-05" << "cus_5" << "Parle-G 800g" << "2019-07-20" << true << "2019-07-20" << "2019-07-20"
        << QList<qlonglong>{32000, 0, 0, 4500, 4500} << QList<qlonglong>{0, 0, 3240, 0, 0};
    QTest::newRow("every figure of a day without sales")
        << "2019-07-05" << "cus_5" << "Parle-G 800g" << "2019-07-20" << false << "2019-07-20" << "2019-07-20"
        << QList<qlonglong>{0, 0, 0, 0, 0} << QList<qlonglong>{18000, 0, 3240, 0, 0};
    QTest::newRow("within the month of the bill")
        << "2019-07-05" << "cus_5" << "Parle-G 800g" << "2019-07-20" << true << "2019-07-01" << "2019-07-31"
        << QList<qlonglong>{50000, 0, 0, 4500, 4500} << QList<qlonglong>{0, 0, 0, 0, 0};
    QTest::newRow("0 % lines beyond the day's nil-rated supplies")
        << "2019-07-05" << "cus_2" << "Amul Taaza Milk 1L" << "2019-07-20" << true << "2019-07-20" << "2019-07-20"
        << QList<qlonglong>{50000, 0, 0, 4500, 4500} << QList<qlonglong>{0, 18000, 0, 0, 0};
    QTest::newRow("a year with a note of the year before")
        << "2019-03-20" << "cus_5" << "Parle-G 800g" << "2019-04-10" << true << "2019-04-01" << "2020-03-31"
        << QList<qlonglong>{32000, 0, 0, 4500, 4500} << QList<qlonglong>{0, 0, 3240, 0, 0};
}

// Table 3.1 of GSTR-3B, and GSTR-9's outward supplies, take no negative value: a figure that the
// credit notes of earlier bills would take below 0 is filed as 0, the excess is said beside it
// (reply and exports) to be carried, and table 6.1 counts the tax as filed. The supplies made less
// the notes, plus what is carried, are the figures filed.
void GstCreditNoteReturnsTest::notesBeyondTheSuppliesAreCarried()
{
    QFETCH(QString, billDay);
    QFETCH(QString, customerId);
    QFETCH(QString, product);
    QFETCH(QString, noteDay);
    QFETCH(bool, saleOnNoteDay);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QList<qlonglong>, filed);
    QFETCH(QList<qlonglong>, excess);
    OwnerBackend b;
    setIstDay(b, noteDay.toStdString());
    const Json bill = billOf(b, billDay.toStdString(), {{productNamed(b, product.toStdString()), 180}}, 1,
                             customerId.toStdString());
    QVERIFY(bill.is_object());
    QVERIFY(takeBack(b, bill, 1).is_object());
    if (saleOnNoteDay)
        QVERIFY(billOf(b, noteDay.toStdString(), {{productNamed(b, "Parle-G 800g"), 500}}, 1, "").is_object());

    const std::string from = first.toStdString();
    const std::string to = last.toStdString();
    const Json gstr3b = reportOf(b, "/reports/gstr3b", from, to);
    const Json gstr9 = reportOf(b, "/reports/gstr9", from, to);
    QCOMPARE(outwardFigures(gstr3b["outwardTaxable"], gstr3b["outwardNilRated"], "taxableValue"), filed);
    QCOMPARE(outwardFigures(gstr9["outwardSupplies"], gstr9["outwardSupplies"], "nilRatedValue"), filed);
    for (const Json *report : {&gstr3b, &gstr9}) {
        const Json &carried = (*report)["excessCreditNotes"];
        QCOMPARE(outwardFigures(carried, carried, "nilRatedValue"), excess);
        QCOMPARE(notePaise(carried["cessAmount"]), 0LL);
    }
    // 6.1 and 9 count the tax as filed.
    QCOMPARE(notePaise(gstr3b["netTaxPayable"]["igst"]["collected"]), filed[2]);
    QCOMPARE(notePaise(gstr9["taxPaid"]["igst"]["collected"]), filed[2]);
    QCOMPARE(notePaise(gstr9["taxPaid"]["cgst"]["collected"]), filed[3]);
    // Made, less the notes, plus what is carried: as filed.
    const QList<qlonglong> made = outwardFigures(gstr9["suppliesMade"], gstr9["suppliesMade"], "nilRatedValue");
    const QList<qlonglong> noted = outwardFigures(gstr9["creditNotes"], gstr9["creditNotes"], "nilRatedValue");
    for (int figure = 0; figure < filed.size(); ++figure)
        QCOMPARE(made[figure] - noted[figure] + excess[figure], filed[figure]);

    const bool outwardCarried = excess[0] != 0 || excess[2] != 0 || excess[3] != 0 || excess[4] != 0;
    for (const char *path : {"/reports/gstr3b", "/reports/gstr9"}) {
        const std::string csv = csvOf(b, path, from, to);
        QVERIFY2((csv.find(",Credit notes beyond these supplies: carry to the next return,") != std::string::npos)
                     == outwardCarried,
                 path);
        QVERIFY2((csv.find(",Credit notes on 0% lines beyond these supplies: carry to the next return,")
                  != std::string::npos)
                     == (excess[1] != 0),
                 path);
    }
    if (outwardCarried) {
        // Taxable value, IGST, CGST, SGST, cess and their total.
        const auto rupees = [](long long paise) { return QString::number(double(paise) / 100, 'f', 2).toStdString(); };
        const std::string line = "\n3.1(a),Credit notes beyond these supplies: carry to the next return," +
                                 rupees(excess[0]) + "," + rupees(excess[2]) + "," + rupees(excess[3]) + "," +
                                 rupees(excess[4]) + ",0.00," + rupees(excess[2] + excess[3] + excess[4]);
        QVERIFY2(csvOf(b, "/reports/gstr3b", from, to).find(line) != std::string::npos, line.c_str());
    }
}

void GstCreditNoteReturnsTest::gstr1FilesEachNotePerRate_data()
{
    QTest::addColumn<QString>("customerId");
    QTest::addColumn<QString>("gstin"); // the note's, empty for none
    QTest::addColumn<bool>("interstate");
    QTest::newRow("registered, within the state") << "cus_1" << "27AAPFA1234C1ZV" << false;
    QTest::newRow("registered, another state") << "cus_5" << "29AABCM5678K1ZU" << true;
    QTest::newRow("customer without a GSTIN") << "cus_2" << "" << false;
    QTest::newRow("walk-in") << "" << "" << false;
}

// A credit note taking back two of three of each line of a bill at 18 % and 5 %: a registered
// customer's is two rows of one number in GSTR-1's CDNR, each with its taxable value and tax per
// head and the whole note's value; any other comes off the B2C rows of its rates instead, and is
// filed in no table of notes. Either way it takes off what GSTR-3B takes off.
void GstCreditNoteReturnsTest::gstr1FilesEachNotePerRate()
{
    QFETCH(QString, customerId);
    QFETCH(QString, gstin);
    QFETCH(bool, interstate);
    OwnerBackend b;
    const std::string day = "2019-07-20";
    setIstDay(b, day);
    const Json bill = billOf(b, day, {{productNamed(b, "Parle-G 800g"), 100}, {productNamed(b, "Madhur Sugar 1kg"), 40}},
                             3, customerId.toStdString());
    QVERIFY(bill.is_object());
    const Json returned = takeBack(b, bill, 2);
    QVERIFY(returned.is_object());

    const Json gstr1 = reportOf(b, "/reports/gstr1", day, day);
    const Json &rows = gstr1["creditNotes"];
    const Json &netted = gstr1["b2cCreditNotes"];
    // Rate, taxable value, tax: 200.00 at 18 % and 80.00 at 5 %.
    const std::map<double, std::pair<long long, long long>> expected{{5, {8000, 400}}, {18, {20000, 3600}}};
    std::map<std::string, long long> sums;
    if (gstin.isEmpty()) {
        QCOMPARE(rows.size(), std::size_t(0));
        QCOMPARE(netted["count"].get<int>(), 1);
        QCOMPARE(netted["creditNoteNumbers"].size(), std::size_t(1));
        // Each rate's row is the day's bill less what came back: one of three.
        for (const Json &row : gstr1["b2c"]) {
            const auto [taxable, tax] = expected.at(row["ratePercent"].get<double>());
            QCOMPARE(notePaise(row["taxableAmount"]), taxable / 2);
            QCOMPARE(notePaise(row["cgstAmount"]) + notePaise(row["sgstAmount"]), tax / 2);
            QCOMPARE(row["invoiceCount"].get<int>(), 1);
        }
        QCOMPARE(gstr1["b2c"].size(), std::size_t(2));
        for (const char *key : {"taxableAmount", "igstAmount", "cgstAmount", "sgstAmount", "cessAmount"})
            sums[key] = notePaise(netted[key]);
    } else {
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(netted["count"].get<int>(), 0);
        for (const Json &row : rows) {
            QVERIFY(row["originalInvoiceNumber"] == bill["invoiceNumber"]);
            QVERIFY(row["creditNoteNumber"] == rows[0]["creditNoteNumber"]);
            QCOMPARE(QString::fromStdString(row["customerGstin"].get<std::string>()), gstin);
            const auto [taxable, tax] = expected.at(row["ratePercent"].get<double>());
            QCOMPARE(notePaise(row["taxableAmount"]), taxable);
            QCOMPARE(notePaise(interstate ? row["igstAmount"] : row["cgstAmount"]), interstate ? tax : tax / 2);
            QCOMPARE(notePaise(row["sgstAmount"]), interstate ? 0 : tax / 2);
            // The whole note's value on each of its rows, not the row's share.
            QCOMPARE(notePaise(row["amount"]), notePaise(returned["totalRefundAmount"]));
            QCOMPARE(notePaise(row["amount"]), 32000LL);
            for (const char *key : {"taxableAmount", "igstAmount", "cgstAmount", "sgstAmount", "cessAmount"})
                sums[key] += notePaise(row[key]);
        }
    }
    const Json notes = reportOf(b, "/reports/gstr3b", day, day)["creditNotes"];
    QCOMPARE(notes["count"].get<int>(), 1);
    QCOMPARE(sums["taxableAmount"], notePaise(notes["taxableValue"]) + notePaise(notes["nilRatedValue"]));
    for (const char *head : {"igstAmount", "cgstAmount", "sgstAmount", "cessAmount"})
        QVERIFY2(sums[head] == notePaise(notes[head]), head);

    // A refund in cash is filed, or netted, under the return's number.
    const std::string section = gstin.isEmpty() ? "\nNetted into B2C,CN-" : "\nCDNR,CN-";
    const std::string csv = csvOf(b, "/reports/gstr1", day, day);
    QVERIFY(csv.find(section) != std::string::npos);
    QVERIFY(csv.find("\nCDNUR,") == std::string::npos);
}

void GstCreditNoteReturnsTest::b2cRowsAreNetOfTheirNotes_data()
{
    QTest::addColumn<QString>("customerId"); // a customer without a GSTIN, or a walk-in
    QTest::addColumn<bool>("interstate");    // the bill's lines taxed as IGST
    QTest::addColumn<QString>("billDay");    // Parle-G at 100.00 (18 %), quantity billed
    QTest::addColumn<double>("billed");
    QTest::addColumn<double>("returned");    // taken back on the note's day, 2019-07-20
    QTest::addColumn<bool>("daySale");       // one Parle-G within the state to a walk-in that day
    // The row of the note's kind of supply at 18 %: taxable value and tax in paise, invoices.
    QTest::addColumn<qlonglong>("taxable");
    QTest::addColumn<qlonglong>("tax");
    QTest::addColumn<int>("invoices");
    QTest::newRow("within the state, the day's own bill")
        << "" << false << "2019-07-20" << 3.0 << 1.0 << false << qlonglong(20000) << qlonglong(3600) << 1;
    QTest::newRow("another state, the day's own bill")
        << "" << true << "2019-07-20" << 3.0 << 1.0 << false << qlonglong(20000) << qlonglong(3600) << 1;
    QTest::newRow("a customer without a GSTIN")
        << "cus_2" << false << "2019-07-20" << 3.0 << 1.0 << true << qlonglong(30000) << qlonglong(5400) << 2;
    QTest::newRow("a note larger than the row's other supplies")
        << "" << false << "2019-07-05" << 3.0 << 3.0 << true << qlonglong(-20000) << qlonglong(-3600) << 1;
    QTest::newRow("a note on a kind of supply the period has none of")
        << "" << true << "2019-07-05" << 2.0 << 1.0 << true << qlonglong(-10000) << qlonglong(-1800) << 0;
}

// Small B2C supplies are filed net of their returns: each in-time note to a customer without a
// GSTIN comes off the B2C row of the rate and kind of supply its lines were billed at, even below
// zero or in a row that has no invoice of the period, and says so beside the rows; no table of
// notes files it. B2B and B2C less the registered customers' notes are GSTR-3B's 3.1(a) + (c),
// less what 3.1 carries beyond the supplies.
void GstCreditNoteReturnsTest::b2cRowsAreNetOfTheirNotes()
{
    QFETCH(QString, customerId);
    QFETCH(bool, interstate);
    QFETCH(QString, billDay);
    QFETCH(double, billed);
    QFETCH(double, returned);
    QFETCH(bool, daySale);
    QFETCH(qlonglong, taxable);
    QFETCH(qlonglong, tax);
    QFETCH(int, invoices);
    OwnerBackend b;
    const std::string day = "2019-07-20";
    setIstDay(b, day);
    const std::string parle = productNamed(b, "Parle-G 800g");
    Json line{{"productId", parle}, {"quantity", billed}, {"unitPriceOverride", 100}};
    if (interstate) {
        line["cgstPercentOverride"] = 0;
        line["sgstPercentOverride"] = 0;
        line["igstPercentOverride"] = 18;
    }
    Json body{{"items", Json::array({line})},
              {"taxMode", "WITH_GST"},
              {"billDate", billDay.toStdString() + "T05:30:00.000Z"}};
    if (!customerId.isEmpty())
        body["customerId"] = customerId.toStdString();
    const auto made = b.post("/bills", body);
    QVERIFY(made && made->status == 201);
    const Json bill = parsed(made);
    const Json note = takeBack(b, bill, returned);
    QVERIFY(note.is_object());
    if (daySale)
        QVERIFY(billOf(b, day, {{parle, 100}}, 1, "").is_object());

    const Json gstr1 = reportOf(b, "/reports/gstr1", day, day);
    QCOMPARE(gstr1["creditNotes"].size(), std::size_t(0));
    const auto row = std::find_if(gstr1["b2c"].begin(), gstr1["b2c"].end(), [interstate](const Json &r) {
        return r["isInterstate"].get<bool>() == interstate && r["ratePercent"].get<double>() == 18;
    });
    QVERIFY(row != gstr1["b2c"].end());
    QCOMPARE(notePaise((*row)["taxableAmount"]), taxable);
    QCOMPARE(notePaise((*row)["igstAmount"]), interstate ? tax : 0);
    QCOMPARE(notePaise((*row)["cgstAmount"]) + notePaise((*row)["sgstAmount"]), interstate ? 0 : tax);
    QCOMPARE(notePaise((*row)["totalValue"]), taxable + tax);
    QCOMPARE((*row)["invoiceCount"].get<int>(), invoices);
    const Json &netted = gstr1["b2cCreditNotes"];
    QCOMPARE(netted["count"].get<int>(), 1);
    QVERIFY(netted["creditNoteNumbers"] == Json::array({note["creditNoteNumber"]}));
    QCOMPARE(notePaise(netted["taxableAmount"]), qlonglong(returned * 10000));

    const Json gstr3b = reportOf(b, "/reports/gstr3b", day, day);
    const Json &outward = gstr3b["outwardTaxable"];
    const Json &carried = gstr3b["excessCreditNotes"];
    for (const char *head : {"taxableAmount", "igstAmount", "cgstAmount", "sgstAmount", "cessAmount"}) {
        long long rows = 0;
        for (const char *list : {"b2b", "b2c"}) {
            for (const Json &filed : gstr1[list])
                rows += notePaise(filed[head]);
        }
        const std::string key = std::string(head) == "taxableAmount" ? "taxableValue" : head;
        QVERIFY2(rows == notePaise(outward[key]) - notePaise(carried[key]), head);
    }
    QVERIFY(csvOf(b, "/reports/gstr1", day, day).find("\nNetted into B2C,CN-") != std::string::npos);
}

void GstCreditNoteReturnsTest::hsnSummaryIsNetOfFiledNotes_data()
{
    QTest::addColumn<QString>("billDay");
    QTest::addColumn<QString>("taxMode");
    QTest::addColumn<QString>("noteDay");
    // What the note's day shows under HSN 3402: no row, or its quantity and taxable value.
    QTest::addColumn<bool>("row");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<qlonglong>("taxable");
    QTest::addColumn<QString>("leftOut"); // the note's reason when no return files it
    // Three packs of Surf at 100.00, one taken back.
    QTest::newRow("note of the day's bill") << "2019-07-20" << "WITH_GST" << "2019-07-20" << true << 2.0
                                            << qlonglong(20000) << "";
    QTest::newRow("note of an earlier bill") << "2019-07-05" << "WITH_GST" << "2019-07-20" << true << -1.0
                                             << qlonglong(-10000) << "";
    QTest::newRow("note past its time limit") << "2018-05-05" << "WITH_GST" << "2019-12-05" << false << 0.0
                                              << qlonglong(0) << "LATE";
    QTest::newRow("note of a bill without GST") << "2019-07-05" << "WITHOUT_GST" << "2019-07-20" << false << 0.0
                                                << qlonglong(0) << "BILL_LEFT_OUT";
}

// The HSN/SAC summary (and GSTR-1's and GSTR-9's table of it) is net of the credit notes the
// returns file, in the period each is issued, under the code of the product that came back; a
// note no return files changes none of them and is named with the bills left out.
void GstCreditNoteReturnsTest::hsnSummaryIsNetOfFiledNotes()
{
    QFETCH(QString, billDay);
    QFETCH(QString, taxMode);
    QFETCH(QString, noteDay);
    QFETCH(bool, row);
    QFETCH(double, quantity);
    QFETCH(qlonglong, taxable);
    QFETCH(QString, leftOut);
    OwnerBackend b;
    setIstDay(b, noteDay.toStdString());
    const Json bill = billOf(b, billDay.toStdString(), {{productNamed(b, "Surf Excel Easy Wash 1kg"), 100}}, 3, "cus_1",
                             taxMode.toStdString());
    QVERIFY(bill.is_object());
    QVERIFY(takeBack(b, bill, 1).is_object());

    const std::string day = noteDay.toStdString();
    const Json hsn = reportOf(b, "/reports/hsn-sac-summary", day, day);
    const auto surf = std::find_if(hsn["rows"].begin(), hsn["rows"].end(),
                                   [](const Json &r) { return r["hsnSacCode"] == "3402"; });
    QCOMPARE(surf != hsn["rows"].end(), row);
    if (row) {
        QCOMPARE((*surf)["totalQuantity"].get<double>(), quantity);
        QCOMPARE(notePaise((*surf)["taxableAmount"]), taxable);
        QCOMPARE(notePaise((*surf)["cgstAmount"]) + notePaise((*surf)["sgstAmount"]), taxable * 18 / 100);
        QCOMPARE(notePaise(hsn["totalTaxableAmount"]), taxable);
    }
    QCOMPARE(hsn["creditNotes"]["count"].get<int>(), leftOut.isEmpty() ? 1 : 0);
    QVERIFY(reportOf(b, "/reports/gstr1", day, day)["hsnSac"] == hsn["rows"]);
    QVERIFY(reportOf(b, "/reports/gstr9", day, day)["hsnSac"] == hsn["rows"]);
    const Json &notes = hsn["leftOutBills"]["creditNotes"];
    QCOMPARE(notes.size(), std::size_t(leftOut.isEmpty() ? 0 : 1));
    if (!leftOut.isEmpty()) {
        QCOMPARE(QString::fromStdString(notes[0]["reason"].get<std::string>()), leftOut);
        QVERIFY(notes[0]["originalInvoiceNumber"] == bill["invoiceNumber"]);
        QVERIFY(notes[0]["customerName"] == "Asha Traders");
        // A late note gives back the same money, tax and all.
        QCOMPARE(notePaise(notes[0]["amount"]), taxMode == "WITH_GST" ? 11800LL : 10000LL);
        QCOMPARE(reportOf(b, "/reports/gstr1", day, day)["creditNotes"].size(), std::size_t(0));
    }
}

void GstCreditNoteReturnsTest::leftOutBillsAreNamed_data()
{
    QTest::addColumn<QString>("taxMode");
    QTest::addColumn<QString>("customerId");
    QTest::addColumn<QString>("customerName"); // as named, empty for a walk-in
    QTest::addColumn<qlonglong>("value");
    QTest::newRow("without GST, walk-in") << "WITHOUT_GST" << "" << "" << qlonglong(15000);
    QTest::newRow("reverse charge, a customer") << "REVERSE_GST" << "cus_4" << "Ravi Kumar" << qlonglong(15000);
}

// Every GST report names the bills it leaves out: number, customer, day, tax mode and value,
// which add up to what it says it leaves out.
void GstCreditNoteReturnsTest::leftOutBillsAreNamed()
{
    QFETCH(QString, taxMode);
    QFETCH(QString, customerId);
    QFETCH(QString, customerName);
    QFETCH(qlonglong, value);
    OwnerBackend b;
    const std::string day = "2019-07-20";
    setIstDay(b, day);
    const Json bill =
        billOf(b, day, {{productNamed(b, "Parle-G 800g"), 150}}, 1, customerId.toStdString(), taxMode.toStdString());
    QVERIFY(bill.is_object());
    for (const char *path :
         {"/reports/gst", "/reports/gstr1", "/reports/gstr3b", "/reports/gstr9", "/reports/hsn-sac-summary"}) {
        const Json left = reportOf(b, path, day, day)["leftOutBills"];
        QVERIFY2(left["bills"].size() == 1, path);
        const Json &named = left["bills"][0];
        QVERIFY2(named["invoiceNumber"] == bill["invoiceNumber"], path);
        QVERIFY2(named["billDate"] == bill["billDate"], path);
        QVERIFY2(named["taxMode"] == bill["taxMode"], path);
        QVERIFY2(customerName.isEmpty() ? named["customerName"].is_null()
                                        : named["customerName"] == Json(customerName.toStdString()),
                 path);
        QVERIFY2(notePaise(named["value"]) == value && notePaise(bill["grandTotal"]) == value, path);
        QVERIFY2(notePaise(named["taxableValue"]) == notePaise(left["taxableValue"]), path);
        QVERIFY2(notePaise(named["taxAmount"]) == notePaise(left["taxAmount"]), path);
        QVERIFY2(left["creditNotes"].empty(), path);
    }
}

TESSALY_TEST(GstCreditNoteReturnsTest)

#include "test_gst_credit_note_returns.moc"
