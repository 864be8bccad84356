#include "challan_backend_test.h"

#include "core/api/api_exception.h"
#include "core/api/resilient_client_io.h"
#include "core/challans/delivery_challan_repository.h"
#include "core/common/number_format.h"
#include "core/returns/return_repository.h"
#include "dev_backend/dev_backend.h"
#include "support/reply_json.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <cmath>
#include <memory>

using devbackend::Json;

namespace {

// The demo back-end on an ephemeral port, with tokens of the owner ("shop") and of a member who
// may only view ("viewer").
struct ChallanBackend {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    ChallanBackend()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        const auto later = std::chrono::system_clock::now() + std::chrono::hours(1);
        store.accessTokens["shop"] = {"usr_1", "org_1", later};
        store.accessTokens["viewer"] = {"usr_4", "org_1", later};
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
        client->set_url_encode(false);
    }

    ApiClient api() const
    {
        return ApiClient(createResilientClient(), QStringLiteral("http://127.0.0.1:%1").arg(backend->port()));
    }

    static httplib::Headers auth(const std::string &token) { return {{"Authorization", "Bearer " + token}}; }

    Json get(const std::string &path)
    {
        const auto res = client->Get(path.c_str(), auth("shop"));
        return Json::parse(res->body, nullptr, false);
    }
    httplib::Result post(const std::string &path, const Json &body, const std::string &token = "shop")
    {
        return client->Post(path.c_str(), auth(token), body.dump(), "application/json");
    }

    double stockOf(const std::string &productId)
    {
        const std::unique_lock storeLock = backend->lockStore("org_1");
        return backend->store().catalogs["org_1"].product(productId)->stockQty;
    }

    double balanceOf(const std::string &accountId)
    {
        const std::unique_lock storeLock = backend->lockStore("org_1");
        return backend->store().accountBooks["org_1"].account(accountId)->balance;
    }

    // A bill of the customer (null: a walk-in bill) that no seeded return touched.
    Json untouchedBill(const Json &customerId)
    {
        const Json returns = get("/returns");
        const Json bills = get("/bills?pageSize=200");
        for (const Json &bill : bills["items"]) {
            if (bill["customerId"] != customerId)
                continue;
            bool touched = false;
            for (const Json &r : returns)
                touched = touched || r["billId"] == bill["id"];
            if (!touched)
                return bill;
        }
        return nullptr;
    }
};

CreateBillInput priced(const DeliveryChallan &challan, double price)
{
    CreateBillInput input;
    for (const DeliveryChallanItemView &item : challan.items) {
        CartLine line;
        line.productId = item.productId;
        line.productName = item.productName;
        line.quantity = item.quantity;
        line.unitPrice = price;
        input.items << line;
    }
    return input;
}

} // namespace

void ChallanBackendTest::seededChallansAndReturns()
{
    ChallanBackend b;
    const Json page = b.get("/delivery-challans");
    QCOMPARE(page["total"].get<int>(), 12);
    int converted = 0, cancelled = 0;
    for (const Json &item : page["items"]) {
        converted += item["status"] == "CONVERTED";
        cancelled += item["status"] == "CANCELLED";
    }
    QCOMPARE(converted, 4);
    QCOMPARE(cancelled, 1);
    QCOMPARE(b.get("/delivery-challans?search=dc-1")["total"].get<int>(), 4); // DC-1, DC-10, DC-11, DC-12

    const auto returns = runTask(ReturnRepository(b.api()).listAll("shop"));
    QVERIFY(!returns.failed());
    QCOMPARE(returns.value->size(), 4);
    // Each is a credit note, numbered in the order of their days; the later two are store credit.
    QStringList numbers, notes;
    for (const ReturnResult &r : *returns.value) {
        numbers << r.creditNoteNumber.value_or(QString());
        if (r.creditNote)
            notes << r.creditNote->creditNoteNumber;
    }
    numbers.sort();
    notes.sort();
    QCOMPARE(numbers, (QStringList{QStringLiteral("CN-0001"), QStringLiteral("CN-0002"), QStringLiteral("CN-0003"),
                                   QStringLiteral("CN-0004")}));
    QCOMPARE(notes, (QStringList{QStringLiteral("CN-0003"), QStringLiteral("CN-0004")}));
}

void ChallanBackendTest::challanLowersStockOnceThroughConversion()
{
    ChallanBackend b;
    const DeliveryChallanRepository repository(b.api());
    const double before = b.stockOf("prd_23");
    CreateDeliveryChallanInput input;
    input.customerId = QStringLiteral("cus_9");
    input.items = {{QStringLiteral("prd_23"), QString(), 3}};
    const auto made = runTask(repository.create("shop", input, QStringLiteral("key-1")));
    QVERIFY2(!made.failed(), qPrintable(made.errorText()));
    QCOMPARE(made.value->status, QStringLiteral("OPEN"));
    QCOMPARE(b.stockOf("prd_23"), before - 3);

    CreateBillInput bill = priced(*made.value, 10);
    bill.customerId = QStringLiteral("cus_9");
    bill.payments = QList<PaymentInput>{{QStringLiteral("acc_cash"), 12.5}};
    const double cash = b.balanceOf("acc_cash");
    const auto converted = runTask(repository.convert("shop", made.value->id, bill, QStringLiteral("key-2")));
    QVERIFY2(!converted.failed(), qPrintable(converted.errorText()));
    QCOMPARE(b.stockOf("prd_23"), before - 3);
    // Paid as a bill is: the payment reaches the cash account.
    QCOMPARE(b.balanceOf("acc_cash"), cash + 12.5);
    QCOMPARE(converted.value->customerName, std::optional<QString>(QStringLiteral("Priya Kulkarni")));
    QVERIFY(b.get("/bills/" + converted.value->id.toStdString())["id"] == converted.value->id.toStdString());

    const auto reloaded = runTask(repository.getOne("shop", made.value->id));
    QCOMPARE(reloaded.value->status, QStringLiteral("CONVERTED"));
    QCOMPARE(reloaded.value->convertedToBillId, std::optional<QString>(converted.value->id));

    // The same key is the same try, answered again; another try is refused.
    const auto repeated = runTask(repository.convert("shop", made.value->id, bill, QStringLiteral("key-2")));
    QVERIFY2(!repeated.failed(), qPrintable(repeated.errorText()));
    QCOMPARE(repeated.value->id, converted.value->id);
    const auto again = runTask(repository.convert("shop", made.value->id, bill, QStringLiteral("key-3")));
    const auto refused = again.errorAs<ApiException>();
    QVERIFY(refused);
    QCOMPARE(refused->statusCode(), 409);
    QCOMPARE(refused->message(), QStringLiteral("This delivery challan has already been converted."));
}

void ChallanBackendTest::challanRefusals_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    const QString create = QStringLiteral("/delivery-challans");
    QTest::newRow("no items") << create << QByteArray(R"({"items":[]})") << 422;
    QTest::newRow("unknown product") << create << QByteArray(R"({"items":[{"productId":"prd_x","quantity":1}]})")
                                     << 422;
    QTest::newRow("unknown customer")
        << create << QByteArray(R"({"customerId":"cus_x","items":[{"productId":"prd_1","quantity":1}]})") << 422;
    QTest::newRow("zero quantity") << create << QByteArray(R"({"items":[{"productId":"prd_1","quantity":0}]})")
                                   << 422;
    QTest::newRow("unknown challan") << QStringLiteral("/delivery-challans/dch_x/convert")
                                     << QByteArray(R"({"items":[],"taxMode":"WITH_GST"})") << 404;
}

void ChallanBackendTest::challanRefusals()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    ChallanBackend b;
    const auto res = b.post(path.toStdString(), Json::parse(body.toStdString()));
    QCOMPARE(res->status, status);
    QVERIFY(!replyMessage(res).empty());
}

void ChallanBackendTest::storeCreditReturnRaisesStockAndIssuesANote()
{
    ChallanBackend b;
    const Json bill = b.untouchedBill(Json("cus_1"));
    QVERIFY(bill.is_object());
    const Json &line = bill["items"][0];
    const std::string product = line["productId"];
    const double before = b.stockOf(product);

    CreateReturnInput input{QString::fromStdString(bill["id"]), QStringLiteral("Torn pack"),
                            QStringLiteral("CREDIT_NOTE"), QStringLiteral("acc_cash"),
                            {{QString::fromStdString(line["id"]), 1}}};
    const auto made = runTask(ReturnRepository(b.api()).create("shop", input, QStringLiteral("key-3")));
    QVERIFY2(!made.failed(), qPrintable(made.errorText()));
    QCOMPARE(b.stockOf(product), before + 1);
    QVERIFY(made.value->creditNote);
    QCOMPARE(made.value->creditNote->creditNoteNumber, QStringLiteral("CN-0005"));
    QCOMPARE(made.value->creditNoteNumber, QStringLiteral("CN-0005"));
    // The note comes off what the bill still owes first; only the rest is store credit.
    const double offDue = std::min(made.value->totalRefundAmount, bill["dueAmount"].get<double>());
    QCOMPARE(made.value->dueReduction, offDue);
    QCOMPARE(made.value->creditNote->remainingAmount, std::round((made.value->totalRefundAmount - offDue) * 100) / 100);
    const double share = bill["subtotal"].get<double>() > 0
                             ? bill["billDiscountAmount"].get<double>() * line["lineTotal"].get<double>() /
                                   bill["subtotal"].get<double>()
                             : 0;
    const double perUnit = (line["lineTotal"].get<double>() - share + line["cgstAmount"].get<double>() +
                            line["sgstAmount"].get<double>() + line["igstAmount"].get<double>() +
                            line["cessAmount"].get<double>()) /
                           line["quantity"].get<double>();
    QCOMPARE(made.value->totalRefundAmount, std::round(perUnit * 100) / 100);

    bool listed = false;
    const Json notes = b.get("/customers/cus_1/credit-notes");
    for (const Json &note : notes)
        listed = listed || note["creditNoteNumber"] == "CN-0005";
    QVERIFY(listed);
    QVERIFY(b.get("/returns")[0]["id"] == made.value->id.toStdString());
}

void ChallanBackendTest::returnRefusals_data()
{
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");

    QTest::newRow("unknown bill") << QByteArray(R"({"billId":"bil_x"})") << 404 << QStringLiteral("Bill not found.");
    QTest::newRow("no items") << QByteArray(R"({"items":[]})") << 422 << QString();
    QTest::newRow("line of another bill") << QByteArray(R"({"items":[{"billItemId":"bit_x","quantity":1}]})") << 422
                                          << QString();
    QTest::newRow("zero quantity") << QByteArray(R"({"items":[{"billItemId":"LINE","quantity":0}]})") << 422
                                   << QString();
    QTest::newRow("more than billed") << QByteArray(R"({"items":[{"billItemId":"LINE","quantity":999}]})") << 422
                                      << QStringLiteral("Cannot return more than BILLED of NAME.");
    QTest::newRow("blank reason") << QByteArray(R"({"reason":"  "})") << 422 << QStringLiteral("A reason is required.");
    QTest::newRow("unknown account") << QByteArray(R"({"accountId":"acc_x"})") << 422
                                     << QStringLiteral("Pick an account to refund to.");
    QTest::newRow("store credit on a walk-in bill") << QByteArray(R"({"refundMethod":"CREDIT_NOTE","WALKIN":1})")
                                                    << 422
                                                    << QStringLiteral("Store credit needs a customer on the bill.");
    QTest::newRow("another method") << QByteArray(R"({"refundMethod":"CASH"})") << 422 << QString();
}

void ChallanBackendTest::returnRefusals()
{
    QFETCH(QByteArray, edit);
    QFETCH(int, status);
    QFETCH(QString, text);
    ChallanBackend b;
    Json changes = Json::parse(edit.toStdString());
    const Json bill = b.untouchedBill(changes.contains("WALKIN") ? Json(nullptr) : Json("cus_1"));
    changes.erase("WALKIN");
    const Json &line = bill["items"][0];
    Json body{{"billId", bill["id"]},
              {"reason", "Torn"},
              {"refundMethod", "ACCOUNT"},
              {"accountId", "acc_cash"},
              {"items", Json::array({Json{{"billItemId", line["id"]}, {"quantity", 1}}})}};
    for (auto &[key, value] : changes.items())
        body[key] = value;
    if (body["items"].size() == 1 && body["items"][0]["billItemId"] == "LINE")
        body["items"][0]["billItemId"] = line["id"];
    const std::string before = b.get("/returns").dump();
    const auto res = b.post("/returns", body);
    QCOMPARE(res->status, status);
    QString expected = text;
    expected.replace(QStringLiteral("BILLED"), formatShortestDecimal(line["quantity"].get<double>()))
        .replace(QStringLiteral("NAME"), QString::fromStdString(line["productName"]));
    if (!text.isEmpty())
        QCOMPARE(QString::fromStdString(replyMessage(res)), expected);
    QCOMPARE(b.get("/returns").dump(), before);
}

void ChallanBackendTest::viewersChangeNothing()
{
    ChallanBackend b;
    const Json challan = b.get("/delivery-challans?search=DC-6")["items"][0];
    QCOMPARE(b.post("/delivery-challans", Json::parse(R"({"items":[{"productId":"prd_1","quantity":1}]})"), "viewer")
                 ->status,
             403);
    QCOMPARE(b.post("/delivery-challans/" + challan["id"].get<std::string>() + "/convert", Json::object(), "viewer")
                 ->status,
             403);
    QCOMPARE(b.post("/returns", Json::object(), "viewer")->status, 403);
    QCOMPARE(b.get("/delivery-challans")["total"].get<int>(), 12);
}

TESSALY_TEST(ChallanBackendTest)
