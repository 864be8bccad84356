#include "dev_backend/dev_backend.h"
#include "owner_backend.h"
#include "support/reply_json.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <chrono>
#include <string>

using devbackend::DemoStore;
using devbackend::Json;

namespace {

// Adds expense categories (records nothing in these tests reads) to the store's books.
void addRecords(DemoStore &store, const std::string &organizationId, std::size_t count)
{
    auto &categories = store.expenseBooks[organizationId].categories;
    for (std::size_t i = 0; i < count; ++i)
        categories.push_back({"exc_fill_" + std::to_string(i), "Filler " + std::to_string(i)});
}

// The demo data with the demo shop holding own records, and the other stores others together, or
// what the demo data gives them when that is more (Gupta Medicals, org_2, making up the rest).
DemoStore storeHolding(std::size_t own, std::size_t others)
{
    DemoStore store = DemoStore::withDemoData();
    addRecords(store, "org_1", own - store.recordsOf("org_1"));
    std::size_t othersHeld = 0;
    for (const std::string &id : store.organizations.ids())
        othersHeld += id == "org_1" ? 0 : store.recordsOf(id);
    addRecords(store, "org_2", others > othersHeld ? others - othersHeld : 0);
    return store;
}

std::size_t demoShopRecords()
{
    return DemoStore::withDemoData().recordsOf("org_1");
}

const std::string perStoreText = "one store can hold at most " + std::to_string(DemoStore::maxRecordsPerStore) + " here";
const std::string perAccountText =
    "one account's stores can hold at most " + std::to_string(DemoStore::maxRecordsPerAccount) + " here";
const std::string inAllText = "hold " + std::to_string(DemoStore::maxRecordsInAll) + " records together";

// The demo data with a large account, usr_big: as many stores as an account may own, two of them
// holding half of what its stores may hold together, the rest empty; and new@ (usr_3) with an
// empty store of its own. Tokens: "big" in its first store, "bigUser" before choosing a store,
// "newcomer" in new@'s store, "newUser" before choosing one, "shop" the demo shop's owner.
DemoStore withFullAccount()
{
    DemoStore store = DemoStore::withDemoData();
    store.users["usr_big"] = {"usr_big", "big@chain.in"};
    for (std::size_t i = 1; i <= DemoStore::maxStoresPerAccount; ++i) {
        const std::string id = "org_big" + std::to_string(i);
        store.organizations[id] = {id, DemoStore::organizationRecord(id, "Big Chain " + std::to_string(i))};
        store.memberships.push_back({"usr_big", id, "OWNER", DemoStore::permissionsAll("MANAGE")});
        if (i <= 2)
            addRecords(store, id, DemoStore::maxRecordsPerAccount / 2);
    }
    store.organizations["org_new"] = {"org_new", DemoStore::organizationRecord("org_new", "Meena Kirana")};
    store.memberships.push_back({"usr_3", "org_new", "OWNER", DemoStore::permissionsAll("MANAGE")});
    return store;
}

} // namespace

class RecordCapsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A store at its own cap, or with all stores at theirs together, takes no new record: a
    // create is refused with the limit in its message. Below the caps the same create is made,
    // and at the cap what adds no record (a preview, an edit, a read) is still answered.
    void aFullStoreTakesNoNewRecord_data()
    {
        QTest::addColumn<qulonglong>("own");
        QTest::addColumn<qulonglong>("others");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qulonglong>("added");

        const qulonglong cap = DemoStore::maxRecordsPerStore;
        const qulonglong all = DemoStore::maxRecordsInAll;
        const qulonglong demo = demoShopRecords();
        const QByteArray customer = R"({"name":"Meena Traders","phone":"9822012345"})";
        const QByteArray bill = R"({"items":[{"productId":"prd_23","quantity":1}],"taxMode":"WITH_GST"})";
        const QString perStore = QString::fromStdString(perStoreText);
        const QString inAll = QString::fromStdString(inAllText);
        const QByteArray product = R"({"name":"Tata Salt 1kg","purchasePrice":20,"sellingPrice":25})";
        const QByteArray stock = R"({"name":"Tata Salt 1kg","purchasePrice":20,"sellingPrice":25,"stockQty":4321})";
        const QByteArray billEdit =
            R"({"items":[{"productId":"prd_23","quantity":2}],"taxMode":"WITH_GST","reason":"Two, not one"})";
        const QByteArray expenseEdit = R"({"categoryId":"exc_rent","accountId":"acc_cash","amount":1,)"
                                       R"("expenseDate":"2026-12-01T10:00:00.000Z","reason":"Typo"})";
        const qulonglong none = 0;
        QTest::newRow("one below its cap: a customer is made")
            << cap - 1 << none << "POST" << "/customers" << customer << 201 << QString() << qulonglong(1);
        QTest::newRow("at its cap: a customer is refused")
            << cap << none << "POST" << "/customers" << customer << 422 << perStore << none;
        QTest::newRow("at its cap: a bill is refused") << cap << none << "POST" << "/bills" << bill << 422 << perStore << none;
        QTest::newRow("at its cap: a bill's preview is answered")
            << cap << none << "POST" << "/bills/preview" << bill << 200 << QString() << none;
        QTest::newRow("at its cap: a customer's edit is made")
            << cap << none << "PATCH" << "/customers/cus_1" << QByteArray(R"({"name":"Asha Traders Pvt"})") << 200
            << QString() << none;
        QTest::newRow("at its cap: the customers are read")
            << cap << none << "GET" << "/customers" << QByteArray() << 200 << QString() << none;
        // Edits that add records count as creates do: a stock edit records a movement, a bill's
        // or an expense's edit moves stock and money again.
        QTest::newRow("at its cap: a product's price edit is made")
            << cap << none << "PATCH" << "/products/prd_1" << product << 200 << QString() << none;
        QTest::newRow("at its cap: a product's stock edit is refused")
            << cap << none << "PATCH" << "/products/prd_1" << stock << 422 << perStore << none;
        QTest::newRow("one below its cap: a product's stock edit is made")
            << cap - 1 << none << "PATCH" << "/products/prd_1" << stock << 200 << QString() << qulonglong(1);
        QTest::newRow("at its cap: a stock adjustment is refused")
            << cap << none << "POST" << "/products/prd_1/stock/adjustments" << QByteArray(R"({"change":1,"note":"Found"})")
            << 422 << perStore << none;
        QTest::newRow("at its cap: a bill's edit is refused")
            << cap << none << "PATCH" << "/bills/bil_145" << billEdit << 422 << perStore << none;
        QTest::newRow("at its cap: an expense's edit is refused")
            << cap << none << "PATCH" << "/expenses/exp_1" << expenseEdit << 422 << perStore << none;
        QTest::newRow("all stores one below their cap together: a customer is made")
            << demo << all - demo - 1 << "POST" << "/customers" << customer << 201 << QString() << qulonglong(1);
        QTest::newRow("all stores at their cap together: a customer is refused")
            << demo << all - demo << "POST" << "/customers" << customer << 422 << inAll << none;
    }

    void aFullStoreTakesNoNewRecord()
    {
        QFETCH(qulonglong, own);
        QFETCH(qulonglong, others);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(qulonglong, added);

        OwnerBackend b(storeHolding(own, others));
        const std::string target = path.toStdString();
        httplib::Result res = method == "GET"     ? b.get(target)
                              : method == "PATCH" ? b.patch(target, Json::parse(body.toStdString()))
                                                  : b.post(target, Json::parse(body.toStdString()));
        QVERIFY(res);
        QVERIFY2(res->status == status, res->body.c_str());
        if (!message.isEmpty())
            QVERIFY2(replyMessage(res).find(message.toStdString()) != std::string::npos, replyMessage(res).c_str());
        const std::unique_lock storeLock = b.backend->lockStore("org_1");
        QCOMPARE(qulonglong(b.backend->store().recordsOf("org_1")), own + added);
    }

    // An account whose stores hold what one account may, and own as many stores as it may,
    // takes no new record and no new store; every other account, the demo shop's and a brand-new
    // one's, goes on creating within its own limits, the server far from its own cap.
    void oneAccountAtItsLimitsLeavesOthersTheirRoom_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QByteArray customer = R"({"name":"Meena Traders","phone":"9822012345"})";
        const QByteArray store = R"({"name":"Another Branch"})";
        QTest::newRow("the full account's customer") << "big" << "/customers" << customer << 422
                                                     << QString::fromStdString(perAccountText);
        QTest::newRow("the full account's expense category, in an empty store")
            << "bigEmpty" << "/expense-categories" << QByteArray(R"({"name":"Rent"})") << 422
            << QString::fromStdString(perAccountText);
        QTest::newRow("the full account's next store")
            << "bigUser" << "/organizations" << store << 422
            << QString("You own %1 stores, the most one account can own here.").arg(DemoStore::maxStoresPerAccount);
        QTest::newRow("the demo shop's customer") << "shop" << "/customers" << customer << 201 << QString();
        QTest::newRow("the demo shop's bill")
            << "shop" << "/bills" << QByteArray(R"({"items":[{"productId":"prd_23","quantity":1}],"taxMode":"WITH_GST"})")
            << 201 << QString();
        QTest::newRow("a new account's first customer") << "newcomer" << "/customers" << customer << 201 << QString();
        QTest::newRow("a new account's next store") << "newUser" << "/organizations" << store << 201 << QString();
    }

    void oneAccountAtItsLimitsLeavesOthersTheirRoom()
    {
        QFETCH(QString, token);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, message);
        OwnerBackend b(withFullAccount());
        {
            const std::unique_lock accounts = b.backend->lockAccounts();
            auto &tokens = b.backend->store().accessTokens;
            const auto until = b.backend->now() + std::chrono::hours(1);
            tokens["big"] = {"usr_big", "org_big1", until};
            tokens["bigEmpty"] = {"usr_big", "org_big3", until};
            tokens["bigUser"] = {"usr_big", "", until};
            tokens["newcomer"] = {"usr_3", "org_new", until};
            tokens["newUser"] = {"usr_3", "", until};
        }
        const auto res = b.client->Post(path.toStdString(), {{"Authorization", "Bearer " + token.toStdString()}},
                                        body.toStdString(), "application/json");
        QVERIFY(res);
        QVERIFY2(res->status == status, res->body.c_str());
        if (!message.isEmpty())
            QVERIFY2(replyMessage(res).find(message.toStdString()) != std::string::npos, replyMessage(res).c_str());
    }

    // An import into a store near its cap makes the rows that fit and stops at the first that
    // does not: it answers 422 with the limit and the row it stopped at, and the rows before it stay.
    void anImportStopsAtTheCap()
    {
        constexpr std::size_t room = 10;
        OwnerBackend b(storeHolding(DemoStore::maxRecordsPerStore - room, 0));
        std::string csv = "Name,Phone\n";
        for (int i = 0; i < 30; ++i)
            csv += "Capped Customer " + std::to_string(i) + "," + std::to_string(9811000000LL + i) + "\n";
        const httplib::MultipartFormDataItems items{{"mapping", R"({"0":"name","1":"phone"})", "", ""},
                                                    {"file", csv, "customers.csv", "text/csv"}};
        const auto res = b.client->Post("/import/customers", {{"Authorization", "Bearer shop"}}, items);
        QVERIFY(res);
        QCOMPARE(res->status, 422);
        const std::string said = replyMessage(res);
        QVERIFY2(said.find(perStoreText) != std::string::npos, said.c_str());
        // The header is row 1: ten customers are rows 2 to 11.
        QVERIFY2(said.find("The rows before row 12 were imported") != std::string::npos, said.c_str());
        const std::unique_lock storeLock = b.backend->lockStore("org_1");
        QCOMPARE(b.backend->store().recordsOf("org_1"), DemoStore::maxRecordsPerStore);
    }
};

TESSALY_GUILESS_TEST(RecordCapsTest)

#include "test_record_caps.moc"
