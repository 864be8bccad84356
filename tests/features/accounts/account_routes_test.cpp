#include "account_routes_test.h"

#include "core/accounts/account_controller.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "dev_backend/dev_backend.h"
#include "support/in_memory_secure_store.h"
#include "support/reply_json.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <cmath>

#include <algorithm>
#include <memory>

using devbackend::Json;

namespace {

// The demo back-end on an ephemeral port: "shop" is the owner's token of Sharma General Store,
// "viewer" a member with view rights on accounts.
struct AccountBackend {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    explicit AccountBackend(devbackend::DemoStore store = devbackend::DemoStore::withDemoData())
    {
        const auto later = std::chrono::system_clock::now() + std::chrono::hours(1);
        Json viewer = devbackend::DemoStore::permissionsAll("NONE");
        viewer["accounts"] = "VIEW";
        store.memberships.push_back({"usr_3", "org_1", "VIEWER", viewer});
        store.accessTokens["shop"] = {"usr_1", "org_1", later};
        store.accessTokens["viewer"] = {"usr_3", "org_1", later};
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
    }

    static httplib::Headers auth(const std::string &token) { return {{"Authorization", "Bearer " + token}}; }

    httplib::Result get(const std::string &path, const std::string &token = "shop")
    {
        return client->Get(path.c_str(), auth(token));
    }
    httplib::Result send(const std::string &method, const std::string &path, const Json &body,
                         const std::string &token = "shop")
    {
        if (method == "PATCH")
            return client->Patch(path.c_str(), auth(token), body.dump(), "application/json");
        if (method == "DELETE")
            return client->Delete(path.c_str(), auth(token));
        return client->Post(path.c_str(), auth(token), body.dump(), "application/json");
    }
    Json json(const std::string &path) { return Json::parse(get(path)->body); }
    double balance(const std::string &id)
    {
        for (const Json &a : json("/accounts")) {
            if (a["id"] == id)
                return a["balance"].get<double>();
        }
        return -1;
    }
};

QString text(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QStringLiteral("<not text>");
}

// What the seeded purchases took out of an account, and in how many payments.
std::pair<double, int> seededPurchasePayments(const std::string &accountId)
{
    double paid = 0;
    int count = 0;
    devbackend::DemoStore seed = devbackend::DemoStore::withDemoData();
    for (const Json &purchase : seed.purchaseBooks["org_1"].purchases) {
        for (const Json &payment : purchase["payments"]) {
            if (payment["accountId"] == accountId) {
                paid += payment["amount"].get<double>();
                ++count;
            }
        }
    }
    return {paid, count};
}

// The newest seeded movement of any account.
devbackend::AccountBook::Movement newestSeededMovement()
{
    const auto movements = devbackend::DemoStore::withDemoData().accountBooks["org_1"].movements;
    return *std::max_element(movements.begin(), movements.end(),
                             [](const auto &a, const auto &b) { return a.createdAt < b.createdAt; });
}

} // namespace

void AccountRoutesTest::seededLists()
{
    AccountBackend b;
    const Json all = b.json("/accounts");
    QCOMPARE(all.size(), std::size_t(4));
    QCOMPARE(text(all[0]["name"]), QStringLiteral("Cash"));
    const auto [cashPaid, cashPayments] = seededPurchasePayments("acc_cash");
    const auto [bankPaid, bankPayments] = seededPurchasePayments("acc_hdfc");
    // Every seeded record that moved an account is among its movements, and they add up to it.
    const auto seeded = devbackend::DemoStore::withDemoData().accountBooks["org_1"];
    for (const Json &account : all) {
        double sum = 0;
        for (const auto &movement : seeded.movements)
            sum += movement.accountId == account["id"] ? movement.amount : 0;
        QCOMPARE(std::round(account["balance"].get<double>() * 100), std::round(sum * 100));
    }
    QVERIFY(cashPaid > 0);
    QCOMPARE(text(all[1]["ifsc"]), QStringLiteral("HDFC0001234"));
    QVERIFY(all[2]["branch"].is_null());
    QCOMPARE(b.json("/accounts?type=BANK").size(), std::size_t(2));
    QCOMPARE(b.get("/accounts?type=SAVINGS")->status, 422);
    QCOMPARE(b.get("/accounts/transactions?type=savings")->status, 422);

    const Json page = b.json("/accounts/transactions");
    QVERIFY(page["total"].is_number_integer());
    QCOMPARE(page["total"].get<std::size_t>(), seeded.movements.size());
    QVERIFY(page["total"].get<int>() > 9 + cashPayments + bankPayments);
    const devbackend::AccountBook::Movement newest = newestSeededMovement();
    QCOMPARE(page["items"][0]["createdAt"].get<std::string>(), newest.createdAt);
    QCOMPARE(page["items"][0]["accountId"].get<std::string>(), newest.accountId);
    // Only the first page of fifty comes back.
    QCOMPARE(page["items"].size(), std::min<std::size_t>(page["total"].get<std::size_t>(), 50));
    const Json cheque = b.json("/accounts/transactions?type=CHEQUE");
    QCOMPARE(cheque["total"].get<long>(), std::count_if(seeded.movements.begin(), seeded.movements.end(),
                                                      [](const auto &m) { return m.accountId == "acc_cheque"; }));
    for (const Json &item : cheque["items"])
        QCOMPARE(text(item["accountType"]), QStringLiteral("CHEQUE"));
    // One account's history, newest first, with the balance each movement left.
    const Json history = b.json("/accounts/acc_cash/transactions");
    QVERIFY(history.size() > std::size_t(3 + cashPayments));
    // The movements add up to the balance.
    double movedIn = 0;
    for (const Json &movement : history)
        movedIn += movement["amount"].get<double>();
    QCOMPARE(std::round(movedIn * 100), std::round(all[0]["balance"].get<double>() * 100));
    QCOMPARE(text(history.back()["type"]), QStringLiteral("OPENING_BALANCE"));
    QCOMPARE(b.get("/accounts/nope/transactions")->status, 404);
    QCOMPARE(QString::fromStdString(replyMessage(b.get("/accounts/nope/transactions"))), QStringLiteral("Account not found."));
    // A member with view rights reads everything.
    QCOMPARE(b.get("/accounts", "viewer")->status, 200);
}

void AccountRoutesTest::summaryHasOnlyTypesWithAccounts()
{
    devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
    auto &book = store.accountBooks["org_1"];
    std::erase_if(book.movements, [](const auto &m) { return m.accountId == "acc_cheque"; });
    std::erase_if(book.accounts, [](const auto &a) { return a.id == "acc_cheque"; });
    AccountBackend b(std::move(store));
    const Json summary = b.json("/accounts/summary");
    QCOMPARE(summary["byType"].size(), std::size_t(2));
    QVERIFY(!summary["byType"].contains("CHEQUE"));
    QCOMPARE(summary["accounts"].size(), std::size_t(3));
    QCOMPARE(summary["totalBalance"].get<double>(), summary["byType"]["BANK"].get<double>() +
                                                        summary["byType"]["CASH"].get<double>());
}

void AccountRoutesTest::refusedChanges_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("status");
    const QString create = "/accounts";
    QTest::newRow("blank name") << "POST" << create << R"({"name":"  ","type":"CASH"})" << "shop" << 422;
    QTest::newRow("another type") << "POST" << create << R"({"name":"Box","type":"SAVINGS"})" << "shop" << 422;
    QTest::newRow("bank without bank name") << "POST" << create << R"({"name":"HDFC","type":"BANK","bankName":" "})"
                                            << "shop" << 422;
    QTest::newRow("negative opening") << "POST" << create << R"({"name":"Box","type":"CASH","openingBalance":-1})"
                                      << "shop" << 422;
    QTest::newRow("opening as text") << "POST" << create << R"({"name":"Box","type":"CASH","openingBalance":"5"})"
                                     << "shop" << 422;
    QTest::newRow("viewer may not create") << "POST" << create << R"({"name":"Box","type":"CASH"})" << "viewer" << 403;
    QTest::newRow("type change") << "PATCH" << "/accounts/acc_cash" << R"({"name":"Cash","type":"BANK","bankName":"X"})"
                                 << "shop" << 422;
    QTest::newRow("update of no account") << "PATCH" << "/accounts/nope" << R"({"name":"X","type":"CASH"})" << "shop"
                                          << 404;
    QTest::newRow("delete with movements") << "DELETE" << "/accounts/acc_cash" << "{}" << "shop" << 422;
    QTest::newRow("delete of no account") << "DELETE" << "/accounts/nope" << "{}" << "shop" << 404;
    QTest::newRow("viewer may not delete") << "DELETE" << "/accounts/acc_cash" << "{}" << "viewer" << 403;
    const QString transfer = "/accounts/transfer";
    QTest::newRow("transfer from no account")
        << "POST" << transfer << R"({"fromAccountId":"nope","toAccountId":"acc_cash","amount":5})" << "shop" << 404;
    QTest::newRow("transfer to itself")
        << "POST" << transfer << R"({"fromAccountId":"acc_cash","toAccountId":"acc_cash","amount":5})" << "shop"
        << 422;
    QTest::newRow("transfer of 0")
        << "POST" << transfer << R"({"fromAccountId":"acc_cash","toAccountId":"acc_hdfc","amount":0})" << "shop" << 422;
    QTest::newRow("viewer may not transfer")
        << "POST" << transfer << R"({"fromAccountId":"acc_cash","toAccountId":"acc_hdfc","amount":5})" << "viewer"
        << 403;
    QTest::newRow("entry of another type") << "POST" << "/accounts/acc_cash/transactions"
                                           << R"({"type":"TRANSFER_IN","amount":5})" << "shop" << 422;
    QTest::newRow("entry of -5") << "POST" << "/accounts/acc_cash/transactions" << R"({"type":"EXPENSE","amount":-5})"
                                 << "shop" << 422;
    QTest::newRow("entry on no account") << "POST" << "/accounts/nope/transactions"
                                         << R"({"type":"EXPENSE","amount":5})" << "shop" << 404;
    QTest::newRow("viewer may not post an entry") << "POST" << "/accounts/acc_cash/transactions"
                                                  << R"({"type":"EXPENSE","amount":5})" << "viewer" << 403;
}

void AccountRoutesTest::refusedChanges()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, body);
    QFETCH(QString, token);
    QFETCH(int, status);
    AccountBackend b;
    const Json before = b.json("/accounts/transactions");
    const auto res = b.send(method.toStdString(), path.toStdString(), Json::parse(body.toStdString()),
                            token.toStdString());
    QCOMPARE(res->status, status);
    QVERIFY(!replyMessage(res).empty());
    QVERIFY(b.json("/accounts/transactions") == before);
    QCOMPARE(b.json("/accounts").size(), std::size_t(4));
}

void AccountRoutesTest::createUpdateDelete()
{
    AccountBackend b;
    auto res = b.send("POST", "/accounts",
                      Json{{"name", " ICICI "}, {"type", "BANK"}, {"bankName", "ICICI Bank"}, {"ifsc", "ICIC0000001"},
                           {"openingBalance", 2500.0}});
    QCOMPARE(res->status, 201);
    const Json created = Json::parse(res->body);
    const std::string id = created["id"];
    QCOMPARE(text(created["name"]), QStringLiteral("ICICI"));
    QCOMPARE(created["balance"].get<double>(), 2500.0);
    const Json history = b.json("/accounts/" + id + "/transactions");
    QCOMPARE(history.size(), std::size_t(1));
    QCOMPARE(text(history[0]["type"]), QStringLiteral("OPENING_BALANCE"));

    // The update body is the whole record: the IFSC left out is cleared.
    res = b.send("PATCH", "/accounts/" + id, Json{{"name", "ICICI Current"}, {"type", "BANK"}, {"bankName", "ICICI"}});
    QCOMPARE(res->status, 200);
    QVERIFY(Json::parse(res->body)["ifsc"].is_null());
    QCOMPARE(Json::parse(res->body)["balance"].get<double>(), 2500.0);

    res = b.send("POST", "/accounts", Json{{"name", "Petty cash"}, {"type", "CASH"}, {"openingBalance", 0}});
    const std::string empty = Json::parse(res->body)["id"];
    QCOMPARE(b.json("/accounts/" + empty + "/transactions").size(), std::size_t(0));
    QCOMPARE(b.send("DELETE", "/accounts/" + empty, {})->status, 204);
    QCOMPARE(b.json("/accounts").size(), std::size_t(5));
}

void AccountRoutesTest::movementsMoveBalances()
{
    AccountBackend b;
    const double sbi = b.balance("acc_sbi");
    QCOMPARE(b.send("POST", "/accounts/acc_sbi/transactions", Json{{"type", "CAPITAL_IN"}, {"amount", 1000}})->status,
             201);
    const auto res = b.send("POST", "/accounts/acc_sbi/transactions",
                            Json{{"type", "WITHDRAWAL"}, {"amount", 2000}, {"note", "  owner  "}});
    QCOMPARE(res->status, 201);
    const Json movement = Json::parse(res->body);
    QCOMPARE(movement["amount"].get<double>(), -2000.0);
    QCOMPARE(movement["resultingBalance"].get<double>(), sbi - 1000);
    QCOMPARE(text(movement["note"]), QStringLiteral("owner"));
    QCOMPARE(b.balance("acc_sbi"), sbi - 1000);
    b.send("POST", "/accounts/acc_sbi/transactions", Json{{"type", "EXPENSE"}, {"amount", 49.5}});
    QCOMPARE(b.balance("acc_sbi"), sbi - 1049.5);
}

// The client's controller on the in-process back-end: 500 from Cash to the cheque account.
void AccountRoutesTest::transferEndToEnd()
{
    AccountBackend b;
    InMemorySecureStore store;
    store.values[AuthController::accessTokenKey] = QStringLiteral("shop");
    store.values[AuthController::refreshTokenKey] = QStringLiteral("none");
    const QString baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(b.backend->port());
    AuthController auth(AuthRepository(ApiClient(createResilientClient(), baseUrl)), store);
    runTask(auth.bootstrap());
    QCOMPARE(auth.status(), AuthStatus::Authenticated);
    AccountController controller(AccountRepository(ApiClient(createResilientClient(), baseUrl)), auth);
    runTask(controller.load());
    QVERIFY(!controller.error());
    const double cashBefore = controller.accounts().at(0).balance;
    const double chequeBefore = controller.accounts().at(3).balance;
    const auto outcome = runTask(controller.transfer(QStringLiteral("acc_cash"), QStringLiteral("acc_cheque"), 500,
                                                     QStringLiteral("Deposit"), QStringLiteral("k1")));
    QVERIFY(*outcome.value);
    QVERIFY(!controller.error());
    QCOMPARE(controller.accounts().at(0).balance, cashBefore - 500);
    QCOMPARE(controller.accounts().at(3).balance, chequeBefore + 500);
    const double bank = controller.accounts().at(1).balance;
    const double sbi = controller.accounts().at(2).balance;
    QCOMPARE(controller.summary()->totalBalance, cashBefore + bank + sbi + chequeBefore);
    const QList<AccountTransaction> &rows = controller.transactions();
    QCOMPARE(rows.at(0).type, QStringLiteral("TRANSFER_IN"));
    QCOMPARE(rows.at(0).accountName, QStringLiteral("Cheques in hand"));
    QCOMPARE(rows.at(0).amount, 500.0);
    QCOMPARE(rows.at(1).type, QStringLiteral("TRANSFER_OUT"));
    QCOMPARE(rows.at(1).accountName, QStringLiteral("Cash"));
    QCOMPARE(rows.at(1).resultingBalance, cashBefore - 500);
    QCOMPARE(rows.at(1).note, QStringLiteral("Deposit"));
    sharedNetworkAccessManager().clearConnectionCache();
}

TESSALY_TEST(AccountRoutesTest)
