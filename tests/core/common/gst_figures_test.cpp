#include "gst_figures_test.h"

#include "core/api/type_error.h"
#include "core/billing/bill_models.h"
#include "core/common/gst_figures.h"
#include "core/purchases/purchase_models.h"
#include "support/test_main.h"

#include <QHash>
#include <QList>
#include <QTest>

namespace {

template <typename Record>
GstFigures gstFiguresReadBy(const Json &json)
{
    return Record::fromJson(json);
}

// A record's reader, and a reply with everything the record requires besides its GST.
struct GstRecordReader {
    GstFigures (*read)(const Json &);
    Json withoutGst;
};

GstRecordReader gstRecordReader(const QString &record)
{
    static const QHash<QString, GstRecordReader> readers{
        {QStringLiteral("Bill"), {gstFiguresReadBy<Bill>, Json::parse(R"({"id": "b1", "type": "BILL", "invoiceNumber": "INV-00001",
                                          "subtotal": 1000.5, "billDiscountAmount": 0, "glsAmount": 0,
                                          "roundingAdjustment": 0, "grandTotal": 1221, "paidAmount": 1221,
                                          "dueAmount": 0, "paymentStatus": "PAID", "taxMode": "WITH_GST",
                                          "billDate": "2025-03-05T08:35:00.000Z", "items": [], "payments": []})")}},
        {QStringLiteral("BillItem"),
         {gstFiguresReadBy<BillItem>, Json::parse(R"({"id": "bit_1", "productId": "prd_1", "productName": "Atta",
                                           "unitPriceAtSale": 500.25, "quantity": 2, "itemDiscountAmount": 0})")}},
        {QStringLiteral("BillPreviewItem"),
         {gstFiguresReadBy<BillPreviewItem>, Json::parse(R"({"productId": "prd_1", "unitPrice": 500.25,
                                                  "itemDiscountAmount": 0})")}},
        {QStringLiteral("BillPreview"),
         {gstFiguresReadBy<BillPreview>, Json::parse(R"({"subtotal": 1000.5, "billDiscountAmount": 0, "glsAmount": 0,
                                              "grandTotal": 1221, "dueAmount": 1221})")}},
        {QStringLiteral("PurchaseItemView"),
         {gstFiguresReadBy<PurchaseItemView>, Json::parse(R"({"id": "i1", "productId": "prd_1", "productName": "Atta",
                                                   "quantity": 2, "purchaseRateAtPurchase": 500.25})")}},
        {QStringLiteral("Purchase"),
         {gstFiguresReadBy<Purchase>, Json::parse(R"({"id": "p1", "supplierName": "Deccan Wholesale",
                                           "purchaseDate": "2024-05-09T18:30:00.000Z", "grandTotal": 1205.6,
                                           "items": []})")}},
        {QStringLiteral("PurchasePreview"), {gstFiguresReadBy<PurchasePreview>, Json::parse(R"({"grandTotal": 1205.6})")}},
    };
    return readers.value(record);
}

// The figures in declaration order: taxable, the rates of CGST, SGST, IGST and cess, their amounts.
QList<double> gstFiguresInOrder(const GstFigures &gst)
{
    return {gst.taxableAmount, gst.cgstPercent, gst.sgstPercent, gst.igstPercent, gst.cessPercent,
            gst.cgstAmount,    gst.sgstAmount,  gst.igstAmount,  gst.cessAmount};
}

} // namespace

void GstFiguresTest::recordKeys_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("gst"); // the record's GST keys, each with its own value
    QTest::addColumn<QList<double>>("figures");

    const QByteArray lineGst = R"({"lineTotal": 1000.5, "cgstPercent": 2.5, "sgstPercent": 6, "igstPercent": 12,
        "cgstAmount": 25.01, "sgstAmount": 60.03, "igstAmount": 120.06, "cessPercent": 1.5, "cessAmount": 15.01})";
    const QList<double> lineFigures{1000.5, 2.5, 6, 12, 1.5, 25.01, 60.03, 120.06, 15.01};
    QTest::newRow("bill line: taxable from lineTotal") << QStringLiteral("BillItem") << lineGst << lineFigures;
    QTest::newRow("previewed line: as a bill line") << QStringLiteral("BillPreviewItem") << lineGst << lineFigures;

    const QByteArray billGst = R"({"taxableAmount": 1000.5, "cgstAmount": 25.01, "sgstAmount": 60.03,
        "igstAmount": 120.06, "cessAmount": 15.01})";
    const QList<double> billFigures{1000.5, 0, 0, 0, 0, 25.01, 60.03, 120.06, 15.01};
    QTest::newRow("bill: amounts, no rates") << QStringLiteral("Bill") << billGst << billFigures;
    QTest::newRow("bill preview: as a bill") << QStringLiteral("BillPreview") << billGst << billFigures;

    QTest::newRow("purchase line: taxable from lineTotal, no cess")
        << QStringLiteral("PurchaseItemView")
        << QByteArray(R"({"cgstPercent": 2.5, "sgstPercent": 6, "igstPercent": 12, "cgstAmount": 25.01,
                          "sgstAmount": 60.03, "igstAmount": 120.06, "lineTotal": 1000.5})")
        << QList<double>{1000.5, 2.5, 6, 12, 0, 25.01, 60.03, 120.06, 0};

    const QByteArray purchaseGst = R"({"subtotal": 1000.5, "cgstAmount": 25.01, "sgstAmount": 60.03,
        "igstAmount": 120.06})";
    const QList<double> purchaseFigures{1000.5, 0, 0, 0, 0, 25.01, 60.03, 120.06, 0};
    QTest::newRow("purchase: taxable from subtotal, no cess")
        << QStringLiteral("Purchase") << purchaseGst << purchaseFigures;
    QTest::newRow("purchase preview: as a purchase")
        << QStringLiteral("PurchasePreview") << purchaseGst << purchaseFigures;
}

void GstFiguresTest::recordKeys()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, gst);
    QFETCH(QList<double>, figures);
    const GstRecordReader reader = gstRecordReader(record);
    QVERIFY(reader.read);
    Json json = reader.withoutGst;
    const Json gstKeys = Json::parse(gst.toStdString());
    json.update(gstKeys);
    QCOMPARE(gstFiguresInOrder(reader.read(json)), figures);

    // Each of them is required.
    for (const auto &[key, value] : gstKeys.items()) {
        Json without = json;
        without.erase(key);
        QVERIFY_THROWS_EXCEPTION(TypeError, reader.read(without));
        without[key] = "12";
        QVERIFY_THROWS_EXCEPTION(TypeError, reader.read(without));
    }
}

void GstFiguresTest::writesItsKeysInOrder()
{
    const GstFigures line{.taxableAmount = 1000.5, .cgstPercent = 2.5, .sgstPercent = 6, .cgstAmount = 25.01};
    constexpr GstFigures::Key keys[] = {
        {&GstFigures::sgstPercent, "sgstPercent"},
        {&GstFigures::taxableAmount, "lineTotal"},
        {&GstFigures::igstAmount, "igstAmount"},
    };
    Json body{{"productId", "prd_1"}};
    line.toJson(body, keys);
    // Only the keys named, after what the body held, and each figure under its own key.
    QCOMPARE(QString::fromStdString(body.dump()),
             QStringLiteral(R"({"productId":"prd_1","sgstPercent":6.0,"lineTotal":1000.5,"igstAmount":0.0})"));
    const GstFigures read = GstFigures::fromJson(body, keys);
    QCOMPARE(read.sgstPercent, 6.0);
    QCOMPARE(read.taxableAmount, 1000.5);
    QCOMPARE(read.cgstPercent, 0.0);
}

void GstFiguresTest::taxAddsUpAsShown()
{
    // The rows show ₹10.01, ₹1.01, ₹1.01 and ₹0.13; added as doubles the tax would show ₹2.14.
    const GstFigures line{.taxableAmount = 10.005, .cgstAmount = 1.005, .sgstAmount = 1.005, .cessAmount = 0.125};
    QCOMPARE(line.taxAmount(), 2.15);
    QCOMPARE(line.amountWithTax(), 12.16);
}

TESSALY_GUILESS_TEST(GstFiguresTest)
