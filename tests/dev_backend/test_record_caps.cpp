#include "dev_backend/dev_backend.h"
#include "owner_backend.h"
#include "support/reply_json.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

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
const std::string inAllText = "hold " + std::to_string(DemoStore::maxRecordsInAll) + " records together";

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

        const qulonglong cap = DemoStore::maxRecordsPerStore;
        const qulonglong all = DemoStore::maxRecordsInAll;
        const qulonglong demo = demoShopRecords();
        const QByteArray customer = R"({"name":"Meena Traders","phone":"9822012345"})";
        const QByteArray bill = R"({"items":[{"productId":"prd_23","quantity":1}],"taxMode":"WITH_GST"})";
        const QString perStore = QString::fromStdString(perStoreText);
        const QString inAll = QString::fromStdString(inAllText);
        QTest::newRow("one below its cap: a customer is made")
            << cap - 1 << qulonglong(0) << "POST" << "/customers" << customer << 201 << QString();
        QTest::newRow("at its cap: a customer is refused")
            << cap << qulonglong(0) << "POST" << "/customers" << customer << 422 << perStore;
        QTest::newRow("at its cap: a bill is refused") << cap << qulonglong(0) << "POST" << "/bills" << bill << 422 << perStore;
        QTest::newRow("at its cap: a bill's preview is answered")
            << cap << qulonglong(0) << "POST" << "/bills/preview" << bill << 200 << QString();
        QTest::newRow("at its cap: a customer's edit is made")
            << cap << qulonglong(0) << "PATCH" << "/customers/cus_1" << QByteArray(R"({"name":"Asha Traders Pvt"})") << 200
            << QString();
        QTest::newRow("at its cap: the customers are read")
            << cap << qulonglong(0) << "GET" << "/customers" << QByteArray() << 200 << QString();
        QTest::newRow("all stores one below their cap together: a customer is made")
            << demo << all - demo - 1 << "POST" << "/customers" << customer << 201 << QString();
        QTest::newRow("all stores at their cap together: a customer is refused")
            << demo << all - demo << "POST" << "/customers" << customer << 422 << inAll;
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

        OwnerBackend b(storeHolding(own, others));
        const std::string target = path.toStdString();
        httplib::Result res = method == "GET"     ? b.get(target)
                              : method == "PATCH" ? b.patch(target, Json::parse(body.toStdString()))
                                                  : b.post(target, Json::parse(body.toStdString()));
        QVERIFY(res);
        QCOMPARE(res->status, status);
        if (!message.isEmpty())
            QVERIFY2(replyMessage(res).find(message.toStdString()) != std::string::npos, replyMessage(res).c_str());
        const std::unique_lock storeLock = b.backend->lockStore("org_1");
        QCOMPARE(qulonglong(b.backend->store().recordsOf("org_1")), own + (status == 201 ? 1 : 0));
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
