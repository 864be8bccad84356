#include "dev_backend/dev_backend.h"
#include "support/reply_json.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <cmath>
#include <memory>
#include <mutex>

using devbackend::Json;

using namespace std::chrono_literals;

namespace {

// The demo back-end with the owner's token "shop".
struct ReturnsBackend {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    ReturnsBackend()
    {
        backend = std::make_unique<devbackend::DevBackend>(devbackend::DemoStore::withDemoData());
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
        std::lock_guard lock(backend->mutex());
        backend->store().accessTokens["shop"] = {"usr_1", "org_1", backend->now() + 1h};
    }

    httplib::Result post(const std::string &path, const Json &body)
    {
        return client->Post(path.c_str(), {{"Authorization", "Bearer shop"}}, body.dump(), "application/json");
    }
};

// Rounds to the paisa or, for quantities, to the gram.
double toPlaces(double value, int places)
{
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

Json soldLine(const char *productId, double quantity, double price, Json extra = Json::object())
{
    Json line{{"productId", productId}, {"quantity", quantity}, {"unitPriceOverride", price}};
    line.update(extra);
    return line;
}

// The bills to sell and return: Parle-G (prd_23) is taxed at 18 %, Amul Ghee (prd_12) at 12 %,
// Coca-Cola (prd_21) at 28 % with cess, loose rice (prd_3) is sold by the kilogram. The store is
// in state 27, as is cus_1; cus_5 is in state 29.
QByteArray soldBill(Json items, const char *customer, const char *taxMode = "WITH_GST", Json extra = Json::object())
{
    Json bill{{"items", std::move(items)}, {"taxMode", taxMode}};
    if (customer)
        bill["customerId"] = customer;
    bill.update(extra);
    return QByteArray::fromStdString(bill.dump());
}

} // namespace

// Returns in parts and in whole give back exactly what was billed: the returns of a line add up
// to the line in each tax head, the refunds of the whole bill to its total after round-off.
class ReturnIdentitiesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void returnsAddUpToTheBill_data()
    {
        QTest::addColumn<QByteArray>("bill");
        QTest::addColumn<QString>("refundMethod");
        const Json twoLines = Json::array({soldLine("prd_23", 3, 100), soldLine("prd_12", 2, 620)});
        QTest::newRow("within the state, store credit") << soldBill(twoLines, "cus_1") << "CREDIT_NOTE";
        QTest::newRow("across states") << soldBill(twoLines, "cus_5") << "ACCOUNT";
        QTest::newRow("walk-in, rounded") << soldBill(Json::array({soldLine("prd_23", 3, 60)}), nullptr) << "ACCOUNT";
        QTest::newRow("reverse charge: no tax back")
            << soldBill(Json::array({soldLine("prd_23", 3, 60)}), "cus_5", "REVERSE_GST") << "CREDIT_NOTE";
        QTest::newRow("without GST") << soldBill(twoLines, "cus_1", "WITHOUT_GST") << "ACCOUNT";
        QTest::newRow("28 % and cess") << soldBill(Json::array({soldLine("prd_21", 3, 40)}), "cus_1") << "ACCOUNT";
        QTest::newRow("decimal quantities")
            << soldBill(Json::array({soldLine("prd_3", 0.75, 58), soldLine("prd_23", 0.333, 99.99)}), "cus_1")
            << "ACCOUNT";
        QTest::newRow("line and bill discounts")
            << soldBill(Json::array({soldLine("prd_23", 3, 10.01, {{"itemDiscountPercent", 12.5}}),
                                     soldLine("prd_12", 3, 10.01), soldLine("prd_21", 3, 10.01)}),
                        "cus_1", "WITH_GST", {{"billDiscountPercent", 7}})
            << "CREDIT_NOTE";
    }

    void returnsAddUpToTheBill()
    {
        QFETCH(QByteArray, bill);
        QFETCH(QString, refundMethod);
        ReturnsBackend b;
        const auto made = b.post("/bills", Json::parse(bill.toStdString()));
        QCOMPARE(made->status, 201);
        const Json billed = parsed(made);
        const bool taxed = billed["taxMode"] == "WITH_GST";

        // A third of each line, another third, then the rest.
        const char *heads[] = {"cgstAmount", "sgstAmount", "igstAmount", "cessAmount"};
        std::map<std::string, double> backOfLine;
        std::map<std::string, double> sums; // "taxableAmount" and the heads over every return
        double refunded = 0;
        for (int step = 0; step < 3; ++step) {
            Json items = Json::array();
            for (const Json &line : billed["items"]) {
                const double quantity = line["quantity"].get<double>();
                const std::string id = line["id"];
                const double part = step < 2 ? toPlaces(quantity / 3, 3) : toPlaces(quantity - backOfLine[id], 3);
                backOfLine[id] = toPlaces(backOfLine[id] + part, 3);
                items.push_back(Json{{"billItemId", id}, {"quantity", part}});
            }
            Json request{{"billId", billed["id"]}, {"items", items}, {"reason", "Part " + std::to_string(step + 1)},
                         {"refundMethod", refundMethod.toStdString()}};
            if (refundMethod == "ACCOUNT")
                request["accountId"] = "acc_hdfc";
            const auto res = b.post("/returns", request);
            QCOMPARE(res->status, 201);
            const Json returned = parsed(res);

            double lines = 0;
            for (const Json &item : returned["items"]) {
                double parts = item["taxableAmount"].get<double>();
                sums["taxableAmount"] += parts;
                for (const char *head : heads) {
                    if (!taxed)
                        QCOMPARE(item[head].get<double>(), 0.0);
                    parts += item[head].get<double>();
                    sums[head] += item[head].get<double>();
                }
                QCOMPARE(item["refundAmount"].get<double>(), toPlaces(parts, 2));
                lines += item["refundAmount"].get<double>();
            }
            const double total = returned["totalRefundAmount"].get<double>();
            // Only the return that brings the last of the bill back carries its round-off.
            const double roundOff = step == 2 ? billed["roundingAdjustment"].get<double>() : 0.0;
            QCOMPARE(total, toPlaces(lines + roundOff, 2));
            if (refundMethod == "CREDIT_NOTE")
                QCOMPARE(returned["creditNote"]["amount"].get<double>(), total);
            refunded = toPlaces(refunded + total, 2);
            QVERIFY(refunded <= billed["grandTotal"].get<double>());
        }

        QCOMPARE(refunded, billed["grandTotal"].get<double>());
        QCOMPARE(toPlaces(sums["taxableAmount"], 2), billed["taxableAmount"].get<double>());
        for (const char *head : heads)
            QCOMPARE(toPlaces(sums[head], 2), taxed ? billed[head].get<double>() : 0.0);
        // Nothing is left to return.
        const Json more{{"billId", billed["id"]},
                        {"items", {{{"billItemId", billed["items"][0]["id"]}, {"quantity", 0.001}}}},
                        {"reason", "Again"},
                        {"refundMethod", "ACCOUNT"},
                        {"accountId", "acc_hdfc"}};
        QCOMPARE(b.post("/returns", more)->status, 422);
    }
};

TESSALY_GUILESS_TEST(ReturnIdentitiesTest)
#include "test_return_identities.moc"
