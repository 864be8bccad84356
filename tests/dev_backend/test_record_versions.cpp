#include "owner_backend.h"
#include "support/reply_json.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <string>

using devbackend::Json;

namespace {

QByteArray bytes(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

Json json(const QByteArray &text)
{
    return Json::parse(text.toStdString());
}

httplib::Result patchAt(OwnerBackend &b, const std::string &path, const Json &body, std::uint64_t version)
{
    const httplib::Headers headers{{"Authorization", "Bearer shop"}, {"If-Match", "\"" + std::to_string(version) + "\""}};
    return b.client->Patch(path.c_str(), headers, body.dump(), "application/json");
}

std::string withId(std::string text, const std::string &id)
{
    if (const std::size_t at = text.find("{id}"); at != std::string::npos)
        text.replace(at, 4, id);
    return text;
}

Json bill(double quantity)
{
    return Json{{"items", {Json{{"productId", "prd_23"}, {"quantity", quantity}}}}, {"taxMode", "WITH_GST"}};
}

Json purchase(double quantity)
{
    return Json{{"supplierName", "Mehta"},
                {"purchaseDate", "2026-01-05T10:00:00.000Z"},
                {"items", {Json{{"productId", "prd_23"}, {"quantity", quantity}, {"purchaseRate", 80},
                                {"cgstPercent", 0}, {"sgstPercent", 0}, {"igstPercent", 0}}}}};
}

Json expense(double amount)
{
    return Json{{"accountId", "acc_hdfc"}, {"amount", amount}, {"expenseDate", "2026-01-05T10:00:00.000Z"}};
}

Json withReason(Json body)
{
    body["reason"] = "Corrected";
    return body;
}

Json withNote(Json body, const std::string &note)
{
    body["notes"] = note;
    return body;
}

} // namespace

class RecordVersionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two people open the same record; the first saves. The second's save, sent with the version
    // both read, is refused with the record as it now is, and goes through once sent with that.
    void anEditOfARecordChangedSinceItWasReadIsRefused_data()
    {
        QTest::addColumn<QByteArray>("createPath"); // a record made first, its id standing for {id}
        QTest::addColumn<QByteArray>("createBody");
        QTest::addColumn<QByteArray>("readPath");
        QTest::addColumn<QByteArray>("record"); // where the record sits in the read's reply
        QTest::addColumn<QByteArray>("editPath");
        QTest::addColumn<QByteArray>("firstEdit");
        QTest::addColumn<QByteArray>("secondEdit");

        QTest::newRow("bill") << QByteArray("/bills") << bytes(bill(5)) << QByteArray("/bills/{id}") << QByteArray()
                              << QByteArray("/bills/{id}") << bytes(withReason(bill(6)))
                              << bytes(withNote(withReason(bill(5)), "Deliver after 6pm"));
        QTest::newRow("purchase") << QByteArray("/purchases") << bytes(purchase(2)) << QByteArray("/purchases/{id}")
                                  << QByteArray() << QByteArray("/purchases/{id}") << bytes(withReason(purchase(3)))
                                  << bytes(withReason(purchase(4)));
        QTest::newRow("customer") << QByteArray() << QByteArray() << QByteArray("/customers/cus_5") << QByteArray()
                                  << QByteArray("/customers/cus_5") << bytes(Json{{"name", "Asha"}, {"phone", "9800000001"}})
                                  << bytes(Json{{"name", "Asha Traders (Pune)"}});
        QTest::newRow("supplier") << QByteArray() << QByteArray() << QByteArray("/suppliers?search=Deccan")
                                  << QByteArray("/items/0")
                                  << QByteArray("/suppliers/{row}") << bytes(Json{{"name", "Deccan Wholesale Co."}})
                                  << bytes(Json{{"name", "Deccan Wholesale"}, {"phone", "9800000002"}});
        QTest::newRow("product") << QByteArray() << QByteArray() << QByteArray("/products?search=Parle")
                                 << QByteArray("/items/0") << QByteArray("/products/{row}")
                                 << bytes(Json{{"name", "Parle-G 100g"}, {"purchasePrice", 8}, {"sellingPrice", 10}})
                                 << bytes(Json{{"name", "Parle G Biscuit"}, {"purchasePrice", 8}, {"sellingPrice", 11}});
        QTest::newRow("account") << QByteArray() << QByteArray() << QByteArray("/accounts") << QByteArray("/0")
                                 << QByteArray("/accounts/{row}") << bytes(Json{{"name", "Main"}, {"type", "{type}"}})
                                 << bytes(Json{{"name", "Counter"}, {"type", "{type}"}});
        QTest::newRow("expense") << QByteArray("/expenses") << bytes(expense(100)) << QByteArray("/expenses")
                                 << QByteArray("/items/0") << QByteArray("/expenses/{id}")
                                 << bytes(withReason(expense(120))) << bytes(withReason(expense(90)));
        QTest::newRow("store profile and settings")
            << QByteArray() << QByteArray() << QByteArray("/organizations/me") << QByteArray("/organization")
            << QByteArray("/organizations/me") << bytes(Json{{"name", "Sharma General Store"}, {"phone", "9800000003"}})
            << bytes(Json{{"name", "Sharma Stores"}, {"invoicePrefix", "SHOP-"}});
    }

    void anEditOfARecordChangedSinceItWasReadIsRefused()
    {
        QFETCH(QByteArray, createPath);
        QFETCH(QByteArray, createBody);
        QFETCH(QByteArray, readPath);
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, editPath);
        QFETCH(QByteArray, firstEdit);
        QFETCH(QByteArray, secondEdit);
        OwnerBackend b;
        std::string id;
        if (!createPath.isEmpty()) {
            const auto made = b.client->Post(createPath.constData(),
                                             {{"Authorization", "Bearer shop"}, {"Idempotency-Key", "made-first"}},
                                             createBody.toStdString(), "application/json");
            QCOMPARE(made->status, 201);
            id = parsed(made)["id"].get<std::string>();
        }
        const auto read = b.get(withId(readPath.toStdString(), id));
        QCOMPARE(read->status, 200);
        const Json opened = parsed(read)[Json::json_pointer(record.toStdString())];
        QVERIFY2(opened.contains("version"), opened.dump().c_str());
        const std::uint64_t version = opened["version"].get<std::uint64_t>();
        std::string path = withId(editPath.toStdString(), id);
        if (const std::size_t at = path.find("{row}"); at != std::string::npos)
            path.replace(at, 5, opened["id"].get<std::string>());
        Json first = json(firstEdit);
        Json second = json(secondEdit);
        if (first.contains("type")) {
            first["type"] = opened["type"];
            second["type"] = opened["type"];
        }

        const auto saved = patchAt(b, path, first, version);
        QVERIFY2(saved->status == 200, saved->body.c_str());
        const std::uint64_t after = parsed(saved)["version"].get<std::uint64_t>();
        QVERIFY(after > version);

        const auto stale = patchAt(b, path, second, version);
        QCOMPARE(stale->status, 409);
        QVERIFY2(replyMessage(stale).find("changed this record after you opened it") != std::string::npos,
                 stale->body.c_str());
        const Json current = parsed(stale)["current"];
        QCOMPARE(current["version"].get<std::uint64_t>(), after);
        QVERIFY(current["id"] == parsed(saved)["id"]);
        // Nothing of the refused edit was kept.
        const auto reread = b.get(withId(readPath.toStdString(), id));
        QCOMPARE(parsed(reread)[Json::json_pointer(record.toStdString())]["version"].get<std::uint64_t>(), after);

        const auto resent = patchAt(b, path, second, after);
        QVERIFY2(resent->status == 200, resent->body.c_str());
        QVERIFY(parsed(resent)["version"].get<std::uint64_t>() > after);
    }

    // A list row and the record's own read carry one version, so an edit opened from either is
    // checked alike; an edit sent without a version is not checked.
    void listRowsCarryTheRecordsVersion()
    {
        OwnerBackend b;
        QCOMPARE(b.patch("/customers/cus_5", Json{{"name", "Asha Traders"}})->status, 200);
        const Json one = parsed(b.get("/customers/cus_5"));
        bool listed = false;
        const Json page = parsed(b.get("/customers?search=Asha"));
        for (const Json &row : page["items"]) {
            if (row["id"] == "cus_5") {
                QVERIFY(row["version"] == one["version"]);
                listed = true;
            }
        }
        QVERIFY(listed);
        QCOMPARE(b.patch("/customers/cus_5", Json{{"name", "Asha"}})->status, 200);
    }

    // A payment recorded against a bill changes it: an edit read before it would send the bill's
    // payments back without it.
    void aPaymentRecordedAgainstABillMakesEditsOpenedBeforeItStale()
    {
        OwnerBackend b;
        const auto made = b.client->Post("/bills", {{"Authorization", "Bearer shop"}, {"Idempotency-Key", "bill"}},
                                         bill(5).dump(), "application/json");
        QCOMPARE(made->status, 201);
        const Json opened = parsed(made);
        const std::string path = "/bills/" + opened["id"].get<std::string>();
        const auto paid = b.client->Post((path + "/payments").c_str(),
                                         {{"Authorization", "Bearer shop"}, {"Idempotency-Key", "payment"}},
                                         Json{{"accountId", "acc_cash"}, {"amount", 10}}.dump(), "application/json");
        QVERIFY2(paid->status == 200 || paid->status == 201, paid->body.c_str());
        QVERIFY(parsed(paid)["version"] != opened["version"]);
        QCOMPARE(patchAt(b, path, withReason(bill(6)), opened["version"].get<std::uint64_t>())->status, 409);
    }

    // The network layer sends an edit again by itself when its connection closed before any reply
    // byte: under the edit's own key that is answered as the first was, not refused as stale. The
    // same change under another key is another edit, and meets the version the first gave.
    void anEditSentAgainUnderItsKeyIsAnsweredAsTheFirst()
    {
        OwnerBackend b;
        const std::uint64_t read = parsed(b.get("/customers/cus_5"))["version"].get<std::uint64_t>();
        const std::string body = Json{{"name", "Asha"}, {"phone", "9800000001"}}.dump();
        const auto sendWith = [&](const std::string &key) {
            const httplib::Headers headers{{"Authorization", "Bearer shop"},
                                           {"If-Match", "\"" + std::to_string(read) + "\""},
                                           {"Idempotency-Key", key}};
            return b.client->Patch("/customers/cus_5", headers, body, "application/json");
        };
        const auto first = sendWith("edit-1");
        QCOMPARE(first->status, 200);
        const auto again = sendWith("edit-1");
        QCOMPARE(again->status, 200);
        QCOMPARE(again->body, first->body);
        QVERIFY(parsed(b.get("/customers/cus_5"))["version"] == parsed(first)["version"]);
        QCOMPARE(sendWith("edit-2")->status, 409);
    }

    void aMalformedVersionIsRefused()
    {
        OwnerBackend b;
        const httplib::Headers headers{{"Authorization", "Bearer shop"}, {"If-Match", "W/\"abc\""}};
        const auto res = b.client->Patch("/customers/cus_5", headers, Json{{"name", "Asha"}}.dump(), "application/json");
        QCOMPARE(res->status, 400);
    }
};

TESSALY_GUILESS_TEST(RecordVersionsTest)
#include "test_record_versions.moc"
