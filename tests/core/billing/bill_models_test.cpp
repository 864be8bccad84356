/*
 * Checks how bill records are read from JSON and how request bodies are written to it. The reading
 * tests start from one complete bill, change or remove a value and look at the result or the
 * exception. The writing tests compare dumped text byte by byte, so key order and number form
 * count too. Rows come from the _data methods, and the method of the same name without that suffix
 * runs once per row. The two helpers build a new value on each call, so a test may change its own
 * copy.
 */
#include "bill_models_test.h"

#include "core/api/format_error.h"
#include "core/api/type_error.h"
#include "core/billing/bill_models.h"
#include "support/test_main.h"

#include <QTest>

namespace {

// The figures agree with each other: 2 at 100 give 200, 9 % CGST and 9 % SGST add 18 each, so the
// total is 236, and 100 paid leaves 136. dueAmount is written as 136.0 while the other amounts are
// whole numbers, so reading must accept both forms.
Json partlyPaidBillJson()
{
    return Json::parse(R"({
        "id": "bil_1", "type": "SALE", "invoiceNumber": "INV-000001",
        "customerId": "cus_1", "customerName": "Salt & Spice Traders",
        "createdByUserId": "usr_1", "createdByName": "Ramesh",
        "subtotal": 200, "billDiscountPercent": null, "billDiscountAmount": 0, "taxableAmount": 200,
        "cgstAmount": 18, "sgstAmount": 18, "igstAmount": 0, "cessAmount": 0, "glsAmount": 0,
        "roundingAdjustment": 0, "grandTotal": 236, "paidAmount": 100, "dueAmount": 136.0,
        "paymentStatus": "PARTIAL", "taxMode": "WITH_GST", "notes": null,
        "billDate": "2025-03-05T08:37:00.000Z", "convertedToBillId": null,
        "items": [{"id": "bit_1", "productId": "prd_1", "productName": "Parle-G", "unitPriceAtSale": 100,
                   "quantity": 2, "itemDiscountPercent": null, "itemDiscountAmount": 0, "lineTotal": 200,
                   "cgstPercent": 9, "sgstPercent": 9, "igstPercent": 0, "cgstAmount": 18, "sgstAmount": 18,
                   "igstAmount": 0, "cessPercent": 0, "cessAmount": 0}],
        "payments": [{"id": "bpy_1", "accountId": "acc_cash", "amount": 100,
                      "paymentDate": "2025-03-05T08:37:00.000Z"}]
    })");
}

// Rates, discounts and the unit label stay unset, so a test finds in the output just what it set
// itself besides these values.
CartLine cartLine()
{
    CartLine line;
    line.productId = QStringLiteral("prd_1");
    line.productName = QStringLiteral("Parle-G");
    line.unitPrice = 95;
    line.quantity = 2;
    return line;
}

} // namespace

// A mode that is missing, null or an unknown string falls back to WITH_GST. Matching is by exact
// case, which is why "without_gst" counts as unknown and not as WITHOUT_GST. A number is an error
// instead.
void BillModelsTest::taxModeReading_data()
{
    QTest::addColumn<QByteArray>("value"); // the JSON value of "taxMode"; empty: no key
    QTest::addColumn<int>("mode");         // -1: reading fails
    QTest::newRow("absent") << QByteArray() << int(BillTaxMode::withGst);
    QTest::newRow("null") << QByteArray("null") << int(BillTaxMode::withGst);
    QTest::newRow("lower-case without") << QByteArray("\"without_gst\"") << int(BillTaxMode::withGst);
    QTest::newRow("without") << QByteArray("\"WITHOUT_GST\"") << int(BillTaxMode::withoutGst);
    QTest::newRow("reverse") << QByteArray("\"REVERSE_GST\"") << int(BillTaxMode::reverseGst);
    QTest::newRow("number") << QByteArray("1") << -1;
}

void BillModelsTest::taxModeReading()
{
    QFETCH(QByteArray, value);
    QFETCH(int, mode);
    Json json = partlyPaidBillJson();
    // The sample bill has a taxMode, so it must go first; otherwise the row for an absent key
    // would read the sample's own WITH_GST and prove nothing.
    json.erase("taxMode");
    if (!value.isEmpty())
        json["taxMode"] = Json::parse(value.toStdString());
    if (mode < 0) {
        QVERIFY_THROWS_EXCEPTION(TypeError, Bill::fromJson(json));
        return;
    }
    QCOMPARE(int(Bill::fromJson(json).taxMode), mode);
}

// A name in this column either has its own branch in billRefusals() or is a top-level key to
// erase. A name that is neither would change nothing, the bill would be read and the row would
// fail.
void BillModelsTest::billRefusals_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("no payments") << "payments";
    QTest::newRow("no items") << "items";
    QTest::newRow("unreadable payment date") << "paymentDate";
    QTest::newRow("unreadable bill date") << "billDate";
    QTest::newRow("no number") << "invoiceNumber";
    QTest::newRow("creator id of the wrong type") << "createdByUserId";
    QTest::newRow("line without its tax") << "cessAmount";
}

// cessAmount needs its own branch because the key stands on the bill as well as on the line, and
// the last branch would erase the bill's. The bill date is replaced by a date without a time,
// which is refused too.
void BillModelsTest::billRefusals()
{
    QFETCH(QString, change);
    Json json = partlyPaidBillJson();
    if (change == "paymentDate")
        json["payments"][0]["paymentDate"] = "5 March";
    else if (change == "billDate")
        json["billDate"] = "2025-03-05";
    else if (change == "createdByUserId")
        json["createdByUserId"] = 7;
    else if (change == "cessAmount")
        json["items"][0].erase("cessAmount");
    else
        json.erase(change.toStdString());
    // Either exception counts as a refusal, since the rows mix missing values, wrong types and
    // unreadable text. An exception of another type is not caught here.
    bool failed = false;
    try {
        (void)Bill::fromJson(json);
    } catch (const TypeError &) {
        failed = true;
    } catch (const FormatError &) {
        failed = true;
    }
    QVERIFY(failed);
}

void BillModelsTest::billReadsEveryField()
{
    Json json = partlyPaidBillJson();
    // The sample has null here; a fraction shows that the percentage is read as a decimal.
    json["items"][0]["itemDiscountPercent"] = 2.5;
    const Bill bill = Bill::fromJson(json);
    QCOMPARE(bill.invoiceNumber, QStringLiteral("INV-000001"));
    QCOMPARE(bill.customerName, std::optional<QString>(QStringLiteral("Salt & Spice Traders")));
    // null in the JSON gives no value, not 0 %.
    QVERIFY(!bill.billDiscountPercent);
    QCOMPARE(bill.dueAmount, 136.0);
    QCOMPARE(bill.billDate, QDateTime(QDate(2025, 3, 5), QTime(8, 37), Qt::UTC));
    QCOMPARE(bill.items.size(), 1);
    QCOMPARE(bill.items[0].itemDiscountPercent, std::optional<double>(2.5));
    QCOMPARE(bill.payments[0].accountId, QStringLiteral("acc_cash"));

    // Empty lists are accepted, whereas billRefusals() shows that a missing list is not.
    json["items"] = Json::array();
    json["payments"] = Json::array();
    const Bill empty = Bill::fromJson(json);
    QVERIFY(empty.items.isEmpty() && empty.payments.isEmpty());
}

void BillModelsTest::pageTotalMustBeAnInteger()
{
    const Json page{{"items", Json::array({partlyPaidBillJson()})}, {"total", 12}};
    QCOMPARE(BillPage::fromJson(page).total, 12);
    // 12 and 12.0 are the same number, but the Json value remembers whether it is an integer or a
    // decimal, and a count is taken just from an integer.
    Json decimal = page;
    decimal["total"] = 12.0;
    QVERIFY_THROWS_EXCEPTION(TypeError, BillPage::fromJson(decimal));
}

// Unlike a bill, a preview may come without its lines: a missing key and null both read as an
// empty list.
void BillModelsTest::previewWithoutItems()
{
    Json preview{{"subtotal", 1}, {"billDiscountAmount", 0}, {"taxableAmount", 1}, {"cgstAmount", 0},
                 {"sgstAmount", 0}, {"igstAmount", 0}, {"cessAmount", 0}, {"glsAmount", 0}, {"grandTotal", 1},
                 {"dueAmount", 1}};
    QVERIFY(BillPreview::fromJson(preview).items.isEmpty());
    preview["items"] = nullptr;
    QVERIFY(BillPreview::fromJson(preview).items.isEmpty());
    // A previewed line checks the figures it does not keep.
    preview["items"] = Json::array({Json{{"productId", "prd_1"}, {"cgstPercent", 9}}});
    QVERIFY_THROWS_EXCEPTION(TypeError, BillPreview::fromJson(preview));
}

void BillModelsTest::draftLineRoundTrip()
{
    CartLine line = cartLine();
    line.unitLabel = QStringLiteral("pack");
    line.cessPercentOverride = 12;
    // Whole numbers come out as 95.0 and 12.0 because the fields are doubles. Rates that were not
    // set leave no key, so a draft can tell an unset rate from 0 %.
    QCOMPARE(line.toDraftJson().dump(),
             std::string(R"({"productId":"prd_1","productName":"Parle-G","unitPrice":95.0,"unitLabel":"pack",)"
                         R"("quantity":2.0,"cessPercentOverride":12.0})"));
    Json draft = line.toDraftJson();
    draft["unitLabel"] = nullptr;
    const CartLine back = CartLine::fromDraftJson(draft);
    // Qt treats a null and an empty QString as equal, so this holds for either.
    QCOMPARE(back.unitLabel, QString());
    QCOMPARE(back.cessPercentOverride, std::optional<double>(12));
    draft.erase("quantity");
    QVERIFY_THROWS_EXCEPTION(TypeError, CartLine::fromDraftJson(draft));
}

// The bodies are built here, while the rows are made; bodies() just compares the bytes. The
// expected text pins the order of the keys, so reordering the writes in a toJson() breaks these
// rows.
void BillModelsTest::bodies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected");

    // The product name is set on the line but not sent: the body has the id, the quantity and the
    // price, which goes out as unitPriceOverride.
    CreateBillInput plain;
    plain.items = {cartLine()};
    QTest::newRow("three-key line")
        << QByteArray::fromStdString(plain.toJson().dump())
        << QByteArray(R"({"items":[{"productId":"prd_1","quantity":2.0,"unitPriceOverride":95.0}],"taxMode":"WITH_GST"})");

    CreateBillInput full = plain;
    full.items[0].itemDiscountPercent = 5;
    full.items[0].igstPercentOverride = 18;
    full.customerId = QStringLiteral("cus_1");
    // Zero is a value and goes out as 0.0; leaving the field unset is what drops the key.
    full.billDiscountPercent = 0;
    full.payments = QList<PaymentInput>{{QStringLiteral("acc_cash"), 50}};
    // One space is not empty, so the note is sent as it stands. The row with a null QString
    // further down shows the key dropped.
    full.notes = QStringLiteral(" ");
    full.taxMode = BillTaxMode::reverseGst;
    full.billDate = QDateTime(QDate(2025, 3, 5), QTime(8, 37, 0, 250), Qt::UTC);
    QTest::newRow("every key, zero discount and a blank note sent")
        << QByteArray::fromStdString(full.toJson().dump())
        << QByteArray(R"({"customerId":"cus_1","items":[{"productId":"prd_1","quantity":2.0,"itemDiscountPercent":5.0,)"
                      R"("unitPriceOverride":95.0,"igstPercentOverride":18.0}],"billDiscountPercent":0.0,)"
                      R"("payments":[{"accountId":"acc_cash","amount":50.0}],"notes":" ","taxMode":"REVERSE_GST",)"
                      R"("billDate":"2025-03-05T08:37:00.250Z"})");

    CreateBillInput empties = plain;
    empties.notes = QString();
    empties.payments = QList<PaymentInput>{};
    QTest::newRow("empty notes and payments left out")
        << QByteArray::fromStdString(empties.toJson().dump())
        << QByteArray(R"({"items":[{"productId":"prd_1","quantity":2.0,"unitPriceOverride":95.0}],"taxMode":"WITH_GST"})");

    // Chopping off the closing brace lets the reason be appended as the last key. This also checks
    // that an edit otherwise writes the same bytes as a creation.
    const QByteArray fullJson = QByteArray::fromStdString(full.toJson().dump());
    QTest::newRow("reason last, after the date")
        << QByteArray::fromStdString(UpdateBillInput{full, QStringLiteral("Wrong price")}.toJson().dump())
        << fullJson.chopped(1) + R"(,"reason":"Wrong price"})";

    CreateQuotationInput quotation;
    quotation.items = {cartLine()};
    quotation.notes = QString();
    QTest::newRow("quotation")
        << QByteArray::fromStdString(quotation.toJson().dump())
        << QByteArray(R"({"items":[{"productId":"prd_1","quantity":2.0,"unitPriceOverride":95.0}],"taxMode":"WITH_GST"})");

    // An unset list and an empty one both give an empty object.
    QTest::newRow("conversion without payments") << QByteArray::fromStdString(ConvertQuotationInput{}.toJson().dump())
                                                 << QByteArray("{}");
    QTest::newRow("conversion with an empty list")
        << QByteArray::fromStdString(ConvertQuotationInput{QList<PaymentInput>{}}.toJson().dump()) << QByteArray("{}");
    QTest::newRow("credit note") << QByteArray::fromStdString(ApplyCreditNoteInput{"cn_1", 20}.toJson().dump())
                                 << QByteArray(R"({"creditNoteId":"cn_1","amount":20.0})");
    QTest::newRow("payment without note")
        << QByteArray::fromStdString(RecordBillPaymentInput{"acc_bank", 10, QString()}.toJson().dump())
        << QByteArray(R"({"accountId":"acc_bank","amount":10.0})");
    QTest::newRow("payment with note")
        << QByteArray::fromStdString(RecordBillPaymentInput{"acc_bank", 10, "UPI"}.toJson().dump())
        << QByteArray(R"({"accountId":"acc_bank","amount":10.0,"note":"UPI"})");
}

void BillModelsTest::bodies()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expected);
    QCOMPARE(body, expected);
}

TESSALY_TEST(BillModelsTest)
