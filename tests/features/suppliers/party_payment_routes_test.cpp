#include "party_payment_routes_test.h"

#include "features/customers/customers_session.h"

#include "core/account/account_repository.h"
#include "core/customer/customer_repository.h"
#include "core/party_payments/party_payment_list_controller.h"
#include "dev_backend/dev_backend.h"

using devbackend::Json;

namespace {

// The demo back-end on an ephemeral port, with tokens of the owner ("shop"), of the view-only
// member ("viewer") and of a member who may manage billing but only view purchases ("biller").
struct Backend {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    Backend()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        const auto later = std::chrono::system_clock::now() + std::chrono::hours(1);
        store.accessTokens["shop"] = {"usr_1", "org_1", later};
        store.accessTokens["viewer"] = {"usr_4", "org_1", later};
        Json biller = devbackend::DemoStore::permissionsAll("VIEW");
        biller["billing"] = "MANAGE";
        store.users["usr_9"] = {"usr_9", "biller@demo.tessaly.in"};
        store.memberships.push_back({"usr_9", "org_1", "STAFF", biller});
        store.accessTokens["biller"] = {"usr_9", "org_1", later};
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
        client->set_url_encode(false);
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(backend->port()); }

    static httplib::Headers auth(const std::string &token) { return {{"Authorization", "Bearer " + token}}; }

    httplib::Result get(const std::string &path, const std::string &token = "shop")
    {
        return client->Get(path.c_str(), auth(token));
    }
    httplib::Result post(const std::string &path, const Json &body, const std::string &token = "shop")
    {
        return client->Post(path.c_str(), auth(token), body.dump(), "application/json");
    }

    double balanceOf(const std::string &accountId)
    {
        for (const Json &account : Json::parse(get("/accounts")->body)) {
            if (account["id"] == accountId)
                return account["balance"].get<double>();
        }
        return -1;
    }
};

Json parsed(const httplib::Result &res)
{
    return Json::parse(res->body, nullptr, false);
}

} // namespace

void PartyPaymentRoutesTest::suppliersAreSeededSortedAndSearchable()
{
    Backend b;
    const Json all = parsed(b.get("/suppliers"));
    QVERIFY(all["total"].is_number_integer());
    QCOMPARE(all["total"].get<int>(), 15);
    QCOMPARE(all["items"][0]["name"].get<std::string>(), std::string("Annapurna Flour Mills"));
    const Json found = parsed(b.get("/suppliers?search=deccan+w"));
    QCOMPARE(found["total"].get<int>(), 1);
    QCOMPARE(found["items"][0]["name"].get<std::string>(), std::string("Deccan Wholesale"));
    QCOMPARE(parsed(b.get("/suppliers?search=mehtapackaging"))["total"].get<int>(), 1); // the e-mail
    QCOMPARE(b.get("/suppliers", "viewer")->status, 200);
}

void PartyPaymentRoutesTest::supplierChangesNeedPurchasesRights()
{
    Backend b;
    for (const std::string token : {"viewer", "biller"}) {
        const auto refused = b.post("/suppliers", Json{{"name", "Acme"}}, token);
        QCOMPARE(refused->status, 403);
        QVERIFY(parsed(refused)["message"].is_string());
    }
    const auto created = b.post("/suppliers", Json{{"name", " Acme "}, {"phone", "98"}});
    QCOMPARE(created->status, 201);
    const std::string id = parsed(created)["id"];
    // The update is the whole record: the phone left out is cleared.
    const auto updated =
        b.client->Patch(("/suppliers/" + id).c_str(), Backend::auth("shop"), R"({"name":"Acme Traders"})",
                        "application/json");
    QCOMPARE(updated->status, 200);
    QVERIFY(parsed(updated)["phone"].is_null());
    QCOMPARE(b.client->Delete(("/suppliers/" + id).c_str(), Backend::auth("viewer"))->status, 403);
    QCOMPARE(b.client->Delete(("/suppliers/" + id).c_str(), Backend::auth("shop"))->status, 204);
    QCOMPARE(parsed(b.get("/suppliers"))["total"].get<int>(), 15);
}

void PartyPaymentRoutesTest::supplierBodiesAreChecked_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("blank name") << QByteArray(R"({"name":"   "})");
    QTest::newRow("no name") << QByteArray(R"({"phone":"98"})");
    QTest::newRow("short GSTIN") << QByteArray(R"({"name":"Acme","gstin":"27AAA"})");
}

void PartyPaymentRoutesTest::supplierBodiesAreChecked()
{
    QFETCH(QByteArray, body);
    Backend b;
    const auto res = b.post("/suppliers", Json::parse(body.toStdString()));
    QCOMPARE(res->status, 422);
    QVERIFY(parsed(res)["message"].is_string());
}

void PartyPaymentRoutesTest::paymentsListNewestFirst()
{
    Backend b;
    const Json in = parsed(b.get("/payments-in"));
    QCOMPARE(in["total"].get<int>(), 5);
    QVERIFY(in["total"].is_number_integer());
    for (std::size_t i = 1; i < in["items"].size(); ++i)
        QVERIFY(in["items"][i - 1]["paymentDate"].get<std::string>() >= in["items"][i]["paymentDate"].get<std::string>());
    int walkIns = 0;
    for (const Json &p : in["items"])
        walkIns += p["customerId"].is_null() && p["note"].is_string() ? 1 : 0;
    QCOMPARE(walkIns, 1);
    const Json out = parsed(b.get("/payments-out"));
    QCOMPARE(out["total"].get<int>(), 3);
    int toDeccan = 0;
    for (const Json &p : out["items"]) {
        QCOMPARE(p["direction"].get<std::string>(), std::string("OUT"));
        toDeccan += p["partyName"] == "Deccan Wholesale" ? 1 : 0;
    }
    QCOMPARE(toDeccan, 2);
}

void PartyPaymentRoutesTest::paymentBodiesAreChecked_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("unknown account") << QByteArray(R"({"partyName":"A","accountId":"acc_x","amount":5})");
    QTest::newRow("no account") << QByteArray(R"({"partyName":"A","amount":5})");
    QTest::newRow("unknown customer") << QByteArray(R"({"customerId":"cus_x","accountId":"acc_cash","amount":5})");
    QTest::newRow("unknown supplier") << QByteArray(R"({"supplierId":"sup_x","accountId":"acc_cash","amount":5})");
    QTest::newRow("zero amount") << QByteArray(R"({"partyName":"A","accountId":"acc_cash","amount":0})");
    QTest::newRow("negative amount") << QByteArray(R"({"partyName":"A","accountId":"acc_cash","amount":-5})");
    QTest::newRow("no party") << QByteArray(R"({"accountId":"acc_cash","amount":5})");
}

void PartyPaymentRoutesTest::paymentBodiesAreChecked()
{
    QFETCH(QByteArray, body);
    Backend b;
    const double cash = b.balanceOf("acc_cash");
    const auto res = b.post("/payments-in", Json::parse(body.toStdString()));
    QCOMPARE(res->status, 422);
    QVERIFY(parsed(res)["message"].is_string());
    QCOMPARE(b.balanceOf("acc_cash"), cash);
}

void PartyPaymentRoutesTest::paymentsNeedTheirModulesRights()
{
    Backend b;
    const Json body{{"partyName", "Ravi"}, {"accountId", "acc_cash"}, {"amount", 10}};
    QCOMPARE(b.post("/payments-in", body, "viewer")->status, 403);
    QCOMPARE(b.post("/payments-out", body, "viewer")->status, 403);
    QCOMPARE(b.post("/payments-out", body, "biller")->status, 403);
    QCOMPARE(b.post("/payments-in", body, "biller")->status, 201);
}

void PartyPaymentRoutesTest::paymentOutNamesTheSupplier()
{
    Backend b;
    const double bank = b.balanceOf("acc_hdfc");
    const auto res = b.post("/payments-out", Json{{"supplierId", "sup_2"}, {"accountId", "acc_hdfc"}, {"amount", 120.5}});
    QCOMPARE(res->status, 201);
    const Json payment = parsed(res);
    QCOMPARE(payment["partyName"].get<std::string>(), std::string("Mehta Packaging"));
    QCOMPARE(payment["direction"].get<std::string>(), std::string("OUT"));
    QCOMPARE(b.balanceOf("acc_hdfc"), bank - 120.5);
    const Json movements = parsed(b.get("/accounts/acc_hdfc/transactions"));
    bool moved = false;
    for (const Json &m : movements)
        moved = moved || (m["type"] == "PAYMENT_OUT" && m["amount"].get<double>() == -120.5);
    QVERIFY(moved);
}

void PartyPaymentRoutesTest::paymentInFromTheClientRaisesTheCash()
{
    Backend b;
    const double cash = b.balanceOf("acc_cash");
    CustomersSession session(b.baseUrl());
    session.signIn(QStringLiteral("shop"), QStringLiteral("org_1"));
    PartyPaymentListController controller(
        PartyPaymentRepository(ApiClient(createResilientClient(), b.baseUrl()), QStringLiteral("/payments-in")),
        session.auth);
    CreatePartyPaymentInput input;
    input.customerId = QStringLiteral("cus_1");
    input.accountId = QStringLiteral("acc_cash");
    input.amount = 500;
    const auto created = runTask(controller.create(input));
    QCOMPARE(created.value, std::optional(true));
    QVERIFY(!controller.error());
    QCOMPARE(controller.total(), 6);
    QCOMPARE(controller.items().first().partyName, QStringLiteral("Asha Traders"));
    QCOMPARE(b.balanceOf("acc_cash"), cash + 500);

    // The customer's statement credits it, with no bill to settle.
    CustomerRepository customers(ApiClient(createResilientClient(), b.baseUrl()));
    const auto request = [customers](QString token) { return customers.getLedger(token, QStringLiteral("cus_1")); };
    const auto ledger = runTask(session.auth.authorizedRequest(request));
    QVERIFY(ledger.value);
    const QList<PartyLedgerEntry> &entries = ledger.value->entries;
    const auto line = std::find_if(entries.begin(), entries.end(), [&](const PartyLedgerEntry &entry) {
        return entry.type == QLatin1String("PAYMENT") && entry.credit == 500 && !entry.billId
               && entry.date.secsTo(QDateTime::currentDateTimeUtc()) < 600;
    });
    QVERIFY(line != entries.end());
    QCOMPARE(line->debit, 0.0);
    QCOMPARE(line->description, QStringLiteral("Payment received"));
    QCOMPARE(entries.last().balance, line->balance);
}
