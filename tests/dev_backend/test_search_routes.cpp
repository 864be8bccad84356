#include "dev_backend/dev_backend.h"
#include "support/reply_json.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <memory>

using devbackend::Json;
using namespace std::chrono_literals;

namespace {

// A quiet back-end on an ephemeral port; tokens are handed out directly.
struct SearchBackend {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    SearchBackend()
    {
        backend = std::make_unique<devbackend::DevBackend>(devbackend::DemoStore::withDemoData());
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
        // Queries go out as written here, form-encoded like the application's.
        client->set_url_encode(false);
    }

    std::string token(const std::string &userId, const std::string &organizationId = {})
    {
        const std::unique_lock accounts = backend->lockAccounts();
        const std::string token = "t_" + userId + "_" + organizationId;
        backend->store().accessTokens[token] = {userId, organizationId, backend->now() + 1h};
        return token;
    }

    httplib::Result search(const std::string &query, const std::string &token)
    {
        const std::string path = "/search?q=" + query;
        return client->Get(path.c_str(), httplib::Headers{{"Authorization", "Bearer " + token}});
    }
};

std::vector<std::string> titles(const Json &list)
{
    std::vector<std::string> out;
    for (const Json &item : list)
        out.push_back(item["title"]);
    return out;
}

} // namespace

class SearchRoutesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<bool>("storeToken");
        QTest::addColumn<int>("status");
        QTest::newRow("no store in the token") << QByteArray("salt") << false << 403;
        QTest::newRow("blank") << QByteArray("+++") << true << 400;
        QTest::newRow("missing") << QByteArray("") << true << 400;
        QTest::newRow("unavailable") << QByteArray("!500") << true << 500;
    }

    void refusals()
    {
        QFETCH(QByteArray, query);
        QFETCH(bool, storeToken);
        QFETCH(int, status);
        SearchBackend b;
        const auto res = b.search(query.toStdString(), storeToken ? b.token("usr_1", "org_1") : b.token("usr_1"));
        QCOMPARE(res->status, status);
        QVERIFY(parsed(res)["message"].is_string());
        if (status == 500)
            QVERIFY(parsed(res)["message"] == "Search is unavailable right now.");
    }

    void matchesCaseInsensitivelyInEveryGroup()
    {
        SearchBackend b;
        const auto res = b.search("SALT", b.token("usr_1", "org_1"));
        QCOMPARE(res->status, 200);
        const Json body = parsed(res);
        QVERIFY(titles(body["products"]) == std::vector<std::string>{"Tata Salt 1kg"});
        QVERIFY(titles(body["customers"]) == std::vector<std::string>{"Salt & Spice Traders"});
        // Bills and quotations come from the store's documents, the latest first, by customer.
        QVERIFY(titles(body["bills"]) == (std::vector<std::string>{"INV-000012", "INV-000009", "INV-000005", "INV-000001"}));
        // Many quotations name the customer: the ten made last.
        QCOMPARE(body["quotations"].size(), std::size_t(10));
        for (const Json &hit : body["quotations"]) {
            QVERIFY(hit["subtitle"] == "Salt & Spice Traders");
            QVERIFY(hit["title"].get<std::string>().rfind("QT-", 0) == 0);
        }
        QVERIFY(body["products"][0]["type"] == "PRODUCT");
        QVERIFY(body["bills"][0]["type"] == "BILL");
        // Products are the store's own catalogue, the SKU under the name.
        QVERIFY(body["products"][0]["subtitle"] == "SKU TATA-SALT-1");
        const std::string ledger = "/products/" + body["products"][0]["id"].get<std::string>() + "/stock";
        const auto product =
            b.client->Get(ledger.c_str(), httplib::Headers{{"Authorization", "Bearer " + b.token("usr_1", "org_1")}});
        QCOMPARE(product->status, 200);
        QVERIFY(body["bills"][0]["subtitle"] == "Salt & Spice Traders");
        QVERIFY(body["quotations"][0]["type"] == "QUOTATION");
    }

    void eachGroupNeedsItsModule_data()
    {
        QTest::addColumn<QStringList>("viewed");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("no rights at all") << QStringList() << QStringList();
        QTest::newRow("bills") << QStringList{"billing"} << QStringList{"bills"};
        QTest::newRow("customers, with their phones") << QStringList{"customers"} << QStringList{"customers"};
        QTest::newRow("products and quotations") << QStringList{"products", "quotations"}
                                                 << QStringList{"products", "quotations"};
    }

    // A member finds only what the modules they may view hold: no sale, party, amount or phone
    // number reaches a member without rights on its module.
    void eachGroupNeedsItsModule()
    {
        QFETCH(QStringList, viewed);
        QFETCH(QStringList, groups);
        SearchBackend b;
        {
            const std::unique_lock accounts = b.backend->lockAccounts();
            Json rights = devbackend::DemoStore::permissionsAll("NONE");
            for (const QString &module : viewed)
                rights[module.toStdString()] = "VIEW";
            b.backend->store().users["usr_rights"] = {"usr_rights", "rights@demo.tessaly.in"};
            b.backend->store().memberships.push_back({"usr_rights", "org_1", "CUSTOM", rights});
        }
        const auto res = b.search("salt", b.token("usr_rights", "org_1"));
        // Nothing to search in: refused, rather than answered as if nothing matched.
        if (groups.isEmpty()) {
            QCOMPARE(res->status, 403);
            QVERIFY(parsed(res)["message"] == "You do not have permission to search this store.");
            return;
        }
        QCOMPARE(res->status, 200);
        const Json body = parsed(res);
        for (const char *group : {"products", "customers", "bills", "quotations"}) {
            QVERIFY(body[group].is_array());
            QVERIFY2(body[group].empty() != groups.contains(QLatin1String(group)), group);
        }
    }

    void spacesAreKept()
    {
        SearchBackend b;
        const Json body = parsed(b.search("tata+tea", b.token("usr_1", "org_1")));
        QVERIFY(titles(body["products"]) == std::vector<std::string>{"Tata Tea Premium 500g"});
        // A SKU matches as well.
        const Json bySku = parsed(b.search("atta-5", b.token("usr_1", "org_1")));
        QVERIFY(titles(bySku["products"]) == std::vector<std::string>{"Aashirvaad Atta 5kg"});
        const Json number = parsed(b.search("inv-000012", b.token("usr_1", "org_1")));
        QVERIFY(titles(number["bills"]) == std::vector<std::string>{"INV-000012"});
        const Json none = parsed(b.search("zzz", b.token("usr_1", "org_1")));
        for (const char *group : {"products", "customers", "bills", "quotations"})
            QVERIFY(none[group] == Json::array());
    }
};

TESSALY_TEST(SearchRoutesTest)
#include "test_search_routes.moc"
