#include "dev_backend/dev_backend.h"
#include "support/reply_json.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <cstdio>
#include <memory>
#include <mutex>
#include <set>

using devbackend::Json;
using namespace std::chrono_literals;

namespace {

// A quiet back-end on an ephemeral port; tokens are handed out directly.
struct OrganizationBackend {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    explicit OrganizationBackend(devbackend::DemoStore store = devbackend::DemoStore::withDemoData())
    {
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
    }

    // A token of the user, scoped to organizationId when given.
    std::string token(const std::string &userId, const std::string &organizationId = {})
    {
        const std::unique_lock accounts = backend->lockAccounts();
        const std::string token = "t_" + userId + "_" + organizationId;
        backend->store().accessTokens[token] = {userId, organizationId, backend->now() + 1h};
        return token;
    }

    static httplib::Headers bearer(const std::string &token) { return {{"Authorization", "Bearer " + token}}; }

    httplib::Result get(const std::string &path, const std::string &token)
    {
        return client->Get(path.c_str(), bearer(token));
    }
    httplib::Result post(const std::string &path, const Json &body, const std::string &token)
    {
        return client->Post(path.c_str(), bearer(token), body.dump(), "application/json");
    }
    httplib::Result patch(const std::string &path, const Json &body, const std::string &token)
    {
        return client->Patch(path.c_str(), bearer(token), body.dump(), "application/json");
    }
    httplib::Result upload(const std::string &token, const std::string &bytes, const std::string &name)
    {
        const httplib::MultipartFormDataItems items{{"file", bytes, name, "application/octet-stream"}};
        return client->Post("/organizations/logo", bearer(token), items);
    }
};

const std::string pngBytes = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of the image";

} // namespace

class OrganizationRoutesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Joining order, the documented keys, and each seeded member's rights.
    void mineListsMembershipsInOrder()
    {
        OrganizationBackend b;
        const auto res = b.get("/organizations/mine", b.token("usr_2"));
        QCOMPARE(res->status, 200);
        const Json list = parsed(res);
        QCOMPARE(list.size(), size_t(3));
        QVERIFY(list[0]["organization"]["id"] == "org_2" && list[0]["role"] == "OWNER");
        QVERIFY(list[1]["organization"]["id"] == "org_3" && list[1]["role"] == "CA");
        QVERIFY(list[2]["organization"]["id"] == "org_4" && list[2]["role"] == "PARTNER");
        for (const Json &m : list) {
            QVERIFY(m["status"] == "ACTIVE");
            QCOMPARE(m["permissions"].size(), size_t(16));
        }
        QVERIFY(list[0]["permissions"]["team"] == "MANAGE");
        QVERIFY(list[1]["permissions"]["reportsGst"] == "VIEW");
        QVERIFY(list[1]["permissions"]["billing"] == "NONE");
        QVERIFY(list[2]["permissions"]["customers"] == "MANAGE");
        QVERIFY(list[2]["permissions"]["dashboard"] == "VIEW");
        QVERIFY(list[2]["permissions"]["settings"] == "NONE");

        // A store-scoped token of the same user lists the same stores.
        QCOMPARE(parsed(b.get("/organizations/mine", b.token("usr_2", "org_3"))).size(), size_t(3));
        QVERIFY(parsed(b.get("/organizations/mine", b.token("usr_3"))) == Json::array());

        const Json owner = parsed(b.get("/organizations/mine", b.token("usr_1")));
        const Json &record = owner[0]["organization"];
        QVERIFY(record["name"] == "Sharma General Store");
        QVERIFY(record.contains("glsEnabled") && !record.contains("showGls"));
    }

    void meFollowsTheToken()
    {
        OrganizationBackend b;
        QCOMPARE(b.get("/organizations/me", b.token("usr_2"))->status, 404);
        const std::string token = b.token("usr_2", "org_3");
        const auto res = b.get("/organizations/me", token);
        QCOMPARE(res->status, 200);
        const Json body = parsed(res);
        QVERIFY(body["organization"]["id"] == "org_3");
        QVERIFY(body["role"] == "CA");
        QVERIFY(body["permissions"]["accounts"] == "VIEW");
        {
            const std::unique_lock accounts = b.backend->lockAccounts();
            auto &memberships = b.backend->store().memberships;
            std::erase_if(memberships, [](const auto &m) { return m.userId == "usr_2" && m.organizationId == "org_3"; });
        }
        QCOMPARE(b.get("/organizations/me", token)->status, 403);
        QCOMPARE(b.get("/organizations/me", "unknown")->status, 401);
    }

    // Each fault of a store body is a 422 with a message; nothing is created.
    void createRefusesBadBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("blank name") << QByteArray(R"({"name":"   "})");
        QTest::newRow("no name") << QByteArray(R"({"address":"x"})");
        QTest::newRow("11-character prefix") << QByteArray(R"({"name":"S","invoicePrefix":"ABCDEFGHIJK"})");
        QTest::newRow("underscore in prefix") << QByteArray(R"({"name":"S","invoicePrefix":"AB_"})");
        QTest::newRow("17-character number") << QByteArray(R"({"name":"S","invoicePrefix":"ABCDEFGHIJ","nextInvoiceSequence":1000000})");
        QTest::newRow("13 digits after INV-") << QByteArray(R"({"name":"S","nextInvoiceSequence":1000000000000})");
        QTest::newRow("past the signed range") << QByteArray(R"({"name":"S","nextInvoiceSequence":9223372036854775808})");
        QTest::newRow("space in prefix") << QByteArray(R"({"name":"S","invoicePrefix":"AB C"})");
        QTest::newRow("sequence 0") << QByteArray(R"({"name":"S","nextInvoiceSequence":0})");
        QTest::newRow("sequence as text") << QByteArray(R"({"name":"S","nextInvoiceSequence":"5"})");
        QTest::newRow("sequence with decimals") << QByteArray(R"({"name":"S","nextInvoiceSequence":1.5})");
        QTest::newRow("malformed GSTIN") << QByteArray(R"({"name":"S","gstin":"27ABCDE1234F1"})");
        QTest::newRow("GSTIN of state 99") << QByteArray(R"({"name":"S","gstin":"99AAPFU0939F1ZK"})");
    }

    void createRefusesBadBodies()
    {
        QFETCH(QByteArray, body);
        OrganizationBackend b;
        const std::string token = b.token("usr_3");
        const auto res = b.post("/organizations", Json::parse(body.toStdString()), token);
        QCOMPARE(res->status, 422);
        QVERIFY(parsed(res)["message"].is_string());
        QVERIFY(parsed(b.get("/organizations/mine", token)) == Json::array());
    }

    void createAppliesDefaultsAndMakesOwner()
    {
        OrganizationBackend b;
        const std::string token = b.token("usr_3");
        const auto res = b.post("/organizations", {{"name", " Corner Shop "}, {"invoicePrefix", "CS/"},
                                                   {"gstin", "27ABCDE1234F1Z0"}}, token);
        QCOMPARE(res->status, 201);
        const Json org = parsed(res);
        QVERIFY(org["name"] == "Corner Shop");
        QVERIFY(org["invoicePrefix"] == "CS/");
        QVERIFY(org["nextInvoiceSequence"] == 1);
        QVERIFY(org["invoiceTheme"] == "classic");
        QVERIFY(org["glsEnabled"] == false);
        QVERIFY(org["address"].is_null());
        const Json mine = parsed(b.get("/organizations/mine", token));
        QCOMPARE(mine.size(), size_t(1));
        QVERIFY(mine[0]["organization"]["id"] == org["id"]);
        QVERIFY(mine[0]["role"] == "OWNER");
        QVERIFY(mine[0]["permissions"]["settings"] == "MANAGE");
    }

    // A new store starts with the demo store's units and a Cash account: its first product import
    // (units written in any case) and its first paid bill work. Before, a new store had neither,
    // so every row of a first import failed with 'Unit "PCS" not found' and a bill could only be
    // left due.
    void aNewStoreStartsWithUnitsAndCash()
    {
        OrganizationBackend b;
        const Json org = parsed(b.post("/organizations", {{"name", "Kiran Mart"}}, b.token("usr_3")));
        const std::string store = b.token("usr_3", org["id"].get<std::string>());
        std::set<std::string> units;
        for (const Json &unit : parsed(b.get("/units", store)))
            units.insert(unit["name"].get<std::string>());
        QVERIFY((units == std::set<std::string>{"pcs", "kg", "litre", "box", "pack"}));
        const Json accounts = parsed(b.get("/accounts", store));
        QCOMPARE(accounts.size(), size_t(1));
        QVERIFY(accounts[0]["name"] == "Cash" && accounts[0]["type"] == "CASH");

        const httplib::MultipartFormDataItems items{
            {"mapping", R"({"0":"name","1":"sellingPrice","2":"unit"})", "", ""},
            {"file", "Name,Price,Unit\nTea 250g,120,PCS\nSugar,45,Kg\n", "products.csv", "text/csv"}};
        const Json imported = parsed(b.client->Post("/import/products", OrganizationBackend::bearer(store), items));
        QCOMPARE(imported["created"].get<int>(), 2);
        QCOMPARE(imported["failed"].get<int>(), 0);
        const Json products = parsed(b.get("/products", store));
        Json tea;
        for (const Json &product : products["items"]) {
            if (product["name"] == "Tea 250g")
                tea = product;
        }
        QVERIFY(tea["unitId"] == "unit_pcs");
        const Json bill = parsed(b.post(
            "/bills",
            {{"taxMode", "WITH_GST"},
             {"items", {{{"productId", tea["id"]}, {"quantity", 1}}}},
             {"payments", {{{"accountId", accounts[0]["id"]}, {"amount", 120}}}}},
            store));
        QVERIFY(bill["paymentStatus"] == "PAID");
    }

    // The whole profile travels: absent contact texts are cleared, the other settings kept.
    void updateNeedsSettingsRights()
    {
        OrganizationBackend b;
        QCOMPARE(b.patch("/organizations/me", {{"name", "X"}}, b.token("usr_2", "org_3"))->status, 403);
        QCOMPARE(b.patch("/organizations/me", {{"name", "X"}}, b.token("usr_2"))->status, 404);

        const std::string owner = b.token("usr_1", "org_1");
        QCOMPARE(b.patch("/organizations/me", {{"name", "X"}, {"invoicePrefix", "A B"}}, owner)->status, 422);
        const auto res = b.patch("/organizations/me", {{"name", "Sharma Stores"}, {"phone", "9000000000"}}, owner);
        QCOMPARE(res->status, 200);
        const Json org = parsed(res);
        QVERIFY(org["name"] == "Sharma Stores");
        QVERIFY(org["phone"] == "9000000000");
        QVERIFY(org["address"].is_null());
        QVERIFY(org["gstin"].is_null());
        QVERIFY(org["invoicePrefix"] == "INV-");
        QVERIFY(parsed(b.get("/organizations/me", owner))["organization"] == org);
    }

    void logoUpload()
    {
        OrganizationBackend b;
        const std::string owner = b.token("usr_1", "org_1");
        QCOMPARE(b.upload(b.token("usr_2", "org_3"), pngBytes, "logo.png")->status, 403);
        QCOMPARE(b.upload(owner, "plain text", "logo.png")->status, 422);
        QCOMPARE(b.upload(owner, pngBytes + std::string(2 * 1024 * 1024, 'x'), "logo.png")->status, 422);

        const auto res = b.upload(owner, pngBytes, "logo.png");
        QCOMPARE(res->status, 200);
        const std::string url = parsed(res)["logoUrl"].get<std::string>();
        const std::string prefix = "http://127.0.0.1:" + std::to_string(b.backend->port());
        QVERIFY2(url.rfind(prefix, 0) == 0, url.c_str());
        const auto image = b.client->Get(url.substr(prefix.size()).c_str());
        QCOMPARE(image->status, 200);
        QVERIFY(image->body == pngBytes);
        QVERIFY(image->get_header_value("Content-Type") == "image/png");

        const std::string webp = std::string("RIFF\x10\0\0\0WEBPVP8 ", 16) + "pixels";
        const auto webpRes = b.upload(owner, webp, "logo.webp");
        QCOMPARE(webpRes->status, 200);
        const std::string webpUrl = parsed(webpRes)["logoUrl"].get<std::string>();
        QVERIFY(webpUrl != url);
        QVERIFY(b.client->Get(webpUrl.substr(prefix.size()).c_str())->get_header_value("Content-Type") == "image/webp");
    }

    // A next number at or below the last invoice issued under the prefix would number two bills alike.
    void numberingNeverRewinds()
    {
        OrganizationBackend b;
        const std::string owner = b.token("usr_1", "org_1");
        long last = 0;
        {
            const std::unique_lock storeLock = b.backend->lockStore("org_1");
            last = b.backend->store().billsOf("org_1").lastBillSequence("INV-");
        }
        QVERIFY(last > 1);
        const Json profile{{"name", "Sharma General Store"}};
        Json rewind = profile;
        rewind["nextInvoiceSequence"] = last;
        const auto refused = b.patch("/organizations/me", rewind, owner);
        QCOMPARE(refused->status, 422);
        QCOMPARE(QString::fromStdString(parsed(refused)["message"].get<std::string>()),
                 QStringLiteral("Next number must be above %1, the last invoice issued.").arg(last));

        Json forward = profile;
        forward["nextInvoiceSequence"] = last + 1;
        QCOMPARE(b.patch("/organizations/me", forward, owner)->status, 200);
        // Under a prefix nothing was issued with, any number goes.
        Json fresh = profile;
        fresh["invoicePrefix"] = "SHOP/";
        fresh["nextInvoiceSequence"] = 1;
        QCOMPARE(b.patch("/organizations/me", fresh, owner)->status, 200);
        // And the prefix then in force is the one judged.
        QCOMPARE(b.patch("/organizations/me", forward, owner)->status, 200);
        QCOMPARE(b.patch("/organizations/me", rewind, owner)->status, 200);
    }

    // No bill is numbered with a number a bill of the store holds, whatever the prefix history:
    // a number typed at or below the last one issued under the prefix is refused, prefixes that
    // differ only in case counting as one; a prefix given without a number, or a counter left
    // behind by a restore or an import, carries on at the next free number. Steps: "patch" a body
    // (answered "status"), "set" the store's numbering directly, "bill" and the number it gets
    // (%1 is the last seeded sequence + 1, %2 + 2).
    void noNumberIsIssuedTwice_data()
    {
        QTest::addColumn<QByteArray>("steps");
        QTest::newRow("a detour through another prefix")
            << QByteArray(R"([{"patch":{"invoicePrefix":"X-","nextInvoiceSequence":1},"status":200},{"bill":"X-000001"},
                             {"patch":{"invoicePrefix":"INV-"},"status":200},{"bill":"INV-%1"}])");
        QTest::newRow("a case variant with a number")
            << QByteArray(R"([{"patch":{"invoicePrefix":"inv-","nextInvoiceSequence":1},"status":422},{"bill":"INV-%1"}])");
        QTest::newRow("a case variant without one")
            << QByteArray(R"([{"patch":{"invoicePrefix":"inv-"},"status":200},{"bill":"inv-%1"},
                             {"patch":{"invoicePrefix":"INV-","nextInvoiceSequence":1},"status":422},
                             {"patch":{"invoicePrefix":"INV-"},"status":200},{"bill":"INV-%2"}])");
        QTest::newRow("a counter left behind")
            << QByteArray(R"([{"set":{"invoicePrefix":"Inv-","nextInvoiceSequence":2}},{"bill":"Inv-%1"}])");
        QTest::newRow("a number another prefix issued")
            << QByteArray(R"([{"patch":{"nextInvoiceSequence":1000001},"status":200},{"bill":"INV-1000001"},
                             {"set":{"invoicePrefix":"INV-1","nextInvoiceSequence":1}},{"bill":"INV-1000002"}])");
    }
    void noNumberIsIssuedTwice()
    {
        QFETCH(QByteArray, steps);
        OrganizationBackend b;
        const std::string owner = b.token("usr_1", "org_1");
        long last = 0;
        {
            const std::unique_lock storeLock = b.backend->lockStore("org_1");
            last = b.backend->store().billsOf("org_1").lastBillSequence("INV-");
        }
        const auto expected = [last](std::string number) {
            for (const auto &[mark, sequence] : {std::pair{"%1", last + 1}, std::pair{"%2", last + 2}}) {
                if (const auto at = number.find(mark); at != std::string::npos) {
                    char digits[16];
                    std::snprintf(digits, sizeof digits, "%06ld", sequence);
                    number.replace(at, 2, digits);
                }
            }
            return number;
        };
        const Json bill{{"items", Json::array({Json{{"productId", "prd_23"}, {"quantity", 1}}})}, {"taxMode", "WITH_GST"}};
        for (const Json &step : Json::parse(steps.toStdString())) {
            if (step.contains("patch")) {
                Json body = step["patch"];
                body["name"] = "Sharma General Store";
                const auto res = b.patch("/organizations/me", body, owner);
                QVERIFY2(res->status == step["status"].get<int>(), res->body.c_str());
            } else if (step.contains("set")) {
                const std::unique_lock storeLock = b.backend->lockStore("org_1");
                b.backend->store().organizations.at("org_1").record.update(step["set"]);
            } else {
                const auto res = b.post("/bills", bill, owner);
                QCOMPARE(res->status, 201);
                QCOMPARE(parsed(res)["invoiceNumber"].get<std::string>(), expected(step["bill"].get<std::string>()));
            }
        }
        // Every bill of the store holds a number of its own, in any case.
        std::set<std::string> numbers;
        const std::unique_lock storeLock = b.backend->lockStore("org_1");
        for (const auto &document : b.backend->store().billsOf("org_1").documents) {
            if (document.family == "bills")
                QVERIFY(numbers.insert(devbackend::toLowerAscii(document.record["invoiceNumber"].get<std::string>())).second);
        }
    }

    // Settings refuse a number past 16 characters however it is spelled; up to it, bills are
    // numbered, and the bill past it is refused with nothing changed.
    void numbersStopAtSixteenCharacters_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString tooLong = QStringLiteral("An invoice number can be at most 16 characters; the next one, %1, would have %2.");
        QTest::newRow("16: INV- and 12 digits") << QByteArray(R"({"nextInvoiceSequence":999999999999})") << 200 << QString();
        QTest::newRow("17: INV- and 13 digits") << QByteArray(R"({"nextInvoiceSequence":1000000000000})") << 422
                                                << tooLong.arg("INV-1000000000000").arg(17);
        QTest::newRow("10^18") << QByteArray(R"({"nextInvoiceSequence":1000000000000000000})") << 422
                               << tooLong.arg("INV-1000000000000000000").arg(23);
        QTest::newRow("2^63 - 1") << QByteArray(R"({"nextInvoiceSequence":9223372036854775807})") << 422
                                  << tooLong.arg("INV-9223372036854775807").arg(23);
        // Past the signed range, and past 64 bits (read as a fraction), it is no sequence at all.
        QTest::newRow("2^63") << QByteArray(R"({"nextInvoiceSequence":9223372036854775808})") << 422
                              << QStringLiteral("Next invoice number must be a whole number of 1 or more");
        QTest::newRow("2^64") << QByteArray(R"({"nextInvoiceSequence":18446744073709551616})") << 422
                              << QStringLiteral("Next invoice number must be a whole number of 1 or more");
        QTest::newRow("a longer prefix, the number kept") << QByteArray(R"({"invoicePrefix":"SGS/26-27/"})") << 200 << QString();
        QTest::newRow("an 11-character prefix") << QByteArray(R"({"invoicePrefix":"SGS/2026-2/"})") << 422
                                                << QStringLiteral("Invoice prefix can be at most 10 characters");
    }

    void numbersStopAtSixteenCharacters()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, status);
        QFETCH(QString, message);
        OrganizationBackend b;
        const std::string owner = b.token("usr_1", "org_1");
        Json body = Json::parse(settings.toStdString());
        body["name"] = "Sharma General Store";
        const auto res = b.patch("/organizations/me", body, owner);
        QCOMPARE(res->status, status);
        if (status != 200) {
            QCOMPARE(QString::fromStdString(parsed(res)["message"].get<std::string>()), message);
            return;
        }
        const Json bill{{"items", {{{"productId", "prd_23"}, {"quantity", 1}}}}, {"taxMode", "WITH_GST"}};
        const auto made = b.post("/bills", bill, owner);
        QCOMPARE(made->status, 201);
        QVERIFY(parsed(made)["invoiceNumber"].get<std::string>().size() <= 16);
    }

    // The last number that fits is issued once; the bill after it is refused and changes nothing.
    void theLastNumberIsIssuedOnce()
    {
        OrganizationBackend b;
        const std::string owner = b.token("usr_1", "org_1");
        QCOMPARE(b.patch("/organizations/me", {{"name", "S"}, {"invoicePrefix", "SGS/26-27/"}, {"nextInvoiceSequence", 999999}},
                         owner)->status, 200);
        const Json bill{{"items", {{{"productId", "prd_23"}, {"quantity", 1}}}}, {"taxMode", "WITH_GST"}};
        const auto last = b.post("/bills", bill, owner);
        QCOMPARE(last->status, 201);
        QVERIFY(parsed(last)["invoiceNumber"] == "SGS/26-27/999999");
        double stock = 0;
        {
            const std::unique_lock storeLock = b.backend->lockStore("org_1");
            stock = b.backend->store().catalogs["org_1"].product("prd_23")->stockQty;
        }
        const auto past = b.post("/bills", bill, owner);
        QCOMPARE(past->status, 422);
        QCOMPARE(QString::fromStdString(parsed(past)["message"].get<std::string>()),
                 QStringLiteral("Invoice numbers under the prefix \"SGS/26-27/\" have run out: the next, "
                                "SGS/26-27/1000000, would be longer than 16 characters. Choose another prefix in Settings."));
        const std::unique_lock storeLock = b.backend->lockStore("org_1");
        QCOMPARE(b.backend->store().catalogs["org_1"].product("prd_23")->stockQty, stock);
        QCOMPARE(b.backend->store().organizations["org_1"].record["nextInvoiceSequence"].get<long>(), 1000000L);
    }

    // The logo's address is this server's own, whatever Host the caller sends.
    void logoAddressIgnoresTheHostHeader()
    {
        OrganizationBackend b;
        const std::string owner = b.token("usr_1", "org_1");
        httplib::Headers headers = OrganizationBackend::bearer(owner);
        headers.emplace("Host", "evil.example");
        const httplib::MultipartFormDataItems items{{"file", pngBytes, "logo.png", "image/png"}};
        const auto res = b.client->Post("/organizations/logo", headers, items);
        QCOMPARE(res->status, 200);
        const std::string base = "http://127.0.0.1:" + std::to_string(b.backend->port()) + "/organizations/org_1/logo?v=";
        QCOMPARE(parsed(res)["logoUrl"].get<std::string>().substr(0, base.size()), base);
        const auto read = b.client->Get("/organizations/me", headers);
        QCOMPARE(parsed(read)["organization"]["logoUrl"].get<std::string>().substr(0, base.size()), base);
    }

    // Gupta Medicals carries a design name the client does not know and a logo served from here.
    void seededStoreWithLogo()
    {
        OrganizationBackend b;
        const Json org = parsed(b.get("/organizations/mine", b.token("usr_2")))[0]["organization"];
        QVERIFY(org["id"] == "org_2");
        QVERIFY(org["invoiceTheme"] == "retro");
        const std::string url = org["logoUrl"].get<std::string>();
        const std::string prefix = "http://127.0.0.1:" + std::to_string(b.backend->port());
        QVERIFY2(url.rfind(prefix, 0) == 0, url.c_str());
        const auto image = b.client->Get(url.substr(prefix.size()).c_str());
        QCOMPARE(image->status, 200);
        QVERIFY(image->body.rfind("\x89PNG", 0) == 0);
        QVERIFY(parsed(b.get("/organizations/me", b.token("usr_2", "org_2")))["organization"]["logoUrl"] == url);
    }

    // The two failures on demand.
    void failuresOnDemand()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        store.failStoreListRemaining = 1;
        store.failStoreReadId = "org_3";
        OrganizationBackend b(std::move(store));
        const std::string token = b.token("usr_2");
        const auto first = b.get("/organizations/mine", token);
        QCOMPARE(first->status, 503);
        QVERIFY(parsed(first)["message"].is_string());
        QCOMPARE(b.get("/organizations/mine", token)->status, 200);
        QCOMPARE(b.get("/organizations/me", b.token("usr_2", "org_3"))->status, 500);
        QCOMPARE(b.get("/organizations/me", b.token("usr_2", "org_2"))->status, 200);
    }
};

TESSALY_GUILESS_TEST(OrganizationRoutesTest)
#include "test_organization_routes.moc"
