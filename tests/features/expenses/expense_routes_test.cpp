#include "expense_routes_test.h"

#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "core/expenses/expense_controller.h"
#include "dev_backend/dev_backend.h"
#include "support/in_memory_secure_store.h"
#include "support/reply_json.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <memory>

using devbackend::Json;

namespace {

// The demo back-end on an ephemeral port: "shop" is the owner's token of Sharma General Store,
// "viewer" a member with view rights on every module.
struct ExpenseBackend {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    ExpenseBackend()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        const auto later = std::chrono::system_clock::now() + std::chrono::hours(1);
        store.accessTokens["shop"] = {"usr_1", "org_1", later};
        store.accessTokens["viewer"] = {"usr_4", "org_1", later};
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
        client->set_url_encode(false); // the query goes out exactly as written
    }

    static httplib::Headers auth(const std::string &token) { return {{"Authorization", "Bearer " + token}}; }

    httplib::Result get(const std::string &path) { return client->Get(path.c_str(), auth("shop")); }
    httplib::Result send(const std::string &method, const std::string &path, const std::string &body,
                         const std::string &token = "shop")
    {
        if (method == "PATCH")
            return client->Patch(path.c_str(), auth(token), body, "application/json");
        if (method == "DELETE")
            return client->Delete(path.c_str(), auth(token));
        return client->Post(path.c_str(), auth(token), body, "application/json");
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

const std::string validBody =
    R"({"accountId":"acc_cash","amount":250,"expenseDate":"2025-03-04T18:30:00.000Z"})";

} // namespace

void ExpenseRoutesTest::seededBook()
{
    ExpenseBackend b;
    const Json page = b.json("/expenses");
    QVERIFY(page["total"].is_number_integer());
    QCOMPARE(page["total"].get<int>(), 27);
    QCOMPARE(page["items"].size(), std::size_t(27));
    // Newest day first.
    QCOMPARE(page["items"][0]["expenseDate"].get<std::string>(), std::string("2025-04-25T18:30:00.000Z"));
    double sum = 0;
    for (const Json &item : page["items"])
        sum += item["amount"].get<double>();
    QCOMPARE(page["totalAmount"].get<double>(), sum);
    bool legacy = false;
    for (const Json &item : page["items"])
        legacy = legacy || (item["accountId"].is_null() && item["accountName"].is_null());
    QVERIFY(legacy);

    const Json rent = b.json("/expenses?categoryId=exc_rent");
    QCOMPARE(rent["total"].get<int>(), 2);
    QCOMPARE(rent["totalAmount"].get<double>(), 36000.0);
    QCOMPARE(b.json("/expenses?categoryId=nope")["total"].get<int>(), 0);
}

void ExpenseRoutesTest::refusals_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString post = QStringLiteral("POST");
    QTest::newRow("unknown account") << post << "/expenses"
                                     << R"({"accountId":"nope","amount":5,"expenseDate":"2025-03-04T18:30:00.000Z"})"
                                     << "shop" << 422 << "Account not found.";
    QTest::newRow("no account") << post << "/expenses" << R"({"amount":5,"expenseDate":"2025-03-04T18:30:00.000Z"})"
                                << "shop" << 422 << "Account not found.";
    QTest::newRow("unknown category")
        << post << "/expenses"
        << R"({"categoryId":"nope","accountId":"acc_cash","amount":5,"expenseDate":"2025-03-04T18:30:00.000Z"})"
        << "shop" << 422 << "Category not found.";
    QTest::newRow("amount 0") << post << "/expenses"
                              << R"({"accountId":"acc_cash","amount":0,"expenseDate":"2025-03-04T18:30:00.000Z"})"
                              << "shop" << 422 << "Amount must be greater than 0.";
    QTest::newRow("a date alone") << post << "/expenses"
                                  << R"({"accountId":"acc_cash","amount":5,"expenseDate":"2025-03-05"})" << "shop"
                                  << 422 << "expenseDate must be an ISO-8601 instant.";
    QTest::newRow("viewer may not add") << post << "/expenses" << QString::fromStdString(validBody) << "viewer"
                                        << 403 << "You do not have permission to change expenses.";
    QTest::newRow("edit without reason") << "PATCH" << "/expenses/exp_2" << QString::fromStdString(validBody)
                                         << "shop" << 422 << "Enter a reason for this change.";
    QTest::newRow("edit of nothing") << "PATCH" << "/expenses/nope" << QString::fromStdString(validBody) << "shop"
                                     << 404 << "Expense not found.";
    QTest::newRow("viewer may not edit") << "PATCH" << "/expenses/exp_2" << QString::fromStdString(validBody)
                                         << "viewer" << 403 << "You do not have permission to change expenses.";
    QTest::newRow("delete with a blank reason") << "DELETE" << "/expenses/exp_2?reason=+" << "" << "shop" << 422
                                                << "Enter a reason for this deletion.";
    QTest::newRow("delete of nothing") << "DELETE" << "/expenses/nope?reason=x" << "" << "shop" << 404
                                       << "Expense not found.";
    QTest::newRow("viewer may not delete") << "DELETE" << "/expenses/exp_2?reason=x" << "" << "viewer" << 403
                                           << "You do not have permission to change expenses.";
    QTest::newRow("blank category") << post << "/expense-categories" << R"({"name":"  "})" << "shop" << 422
                                    << "Enter a category name.";
    QTest::newRow("a category that exists, in other case")
        << post << "/expense-categories" << R"({"name":"tea & SNACKS"})" << "shop" << 422
        << "A category with this name already exists.";
    QTest::newRow("viewer may not add a category") << post << "/expense-categories" << R"({"name":"Fuel"})"
                                                   << "viewer" << 403
                                                   << "You do not have permission to change expenses.";
}

// Refused changes answer with the back-end's words and leave the money alone.
void ExpenseRoutesTest::refusals()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, body);
    QFETCH(QString, token);
    QFETCH(int, status);
    QFETCH(QString, message);
    ExpenseBackend b;
    const double cash = b.balance("acc_cash");
    const auto res = b.send(method.toStdString(), path.toStdString(), body.toStdString(), token.toStdString());
    QCOMPARE(res->status, status);
    QCOMPARE(QString::fromStdString(replyMessage(res)), message);
    QCOMPARE(b.balance("acc_cash"), cash);
    QCOMPARE(b.json("/expenses")["total"].get<int>(), 27);
}

// The whole record is taken: a category or note left out is cleared; the old amount goes back
// to its account and the new one is taken from the new account.
void ExpenseRoutesTest::editReplacesTheRecordAndMovesTheMoney()
{
    ExpenseBackend b;
    const double cash = b.balance("acc_cash");
    const double hdfc = b.balance("acc_hdfc");
    const auto created = b.send("POST", "/expenses",
                                R"({"categoryId":"exc_tea","accountId":"acc_cash","amount":100,)"
                                R"("expenseDate":"2025-03-04T18:30:00.000Z","note":"Guests"})");
    QCOMPARE(created->status, 201);
    const Json record = Json::parse(created->body);
    QCOMPARE(record["accountName"].get<std::string>(), std::string("Cash"));
    QCOMPARE(b.balance("acc_cash"), cash - 100);
    const std::string id = record["id"].get<std::string>();
    const auto edited = b.send("PATCH", "/expenses/" + id,
                               R"({"accountId":"acc_hdfc","amount":40,"expenseDate":"2025-03-05T18:30:00.000Z",)"
                               R"("reason":"wrong account"})");
    QCOMPARE(edited->status, 200);
    const Json after = Json::parse(edited->body);
    QVERIFY(after["categoryId"].is_null());
    QVERIFY(after["note"].is_null());
    QCOMPARE(after["accountName"].get<std::string>(), std::string("HDFC Current Account"));
    QCOMPARE(b.balance("acc_cash"), cash);
    QCOMPARE(b.balance("acc_hdfc"), hdfc - 40);
    QCOMPARE(b.send("DELETE", "/expenses/" + id + "?reason=duplicate", "")->status, 204);
    QCOMPARE(b.balance("acc_hdfc"), hdfc);
}

void ExpenseRoutesTest::categoriesByNameWithoutDuplicates()
{
    ExpenseBackend b;
    const auto created = b.send("POST", "/expense-categories", R"({"name":" Fuel "})");
    QCOMPARE(created->status, 201);
    QCOMPARE(Json::parse(created->body)["name"].get<std::string>(), std::string("Fuel"));
    QStringList names;
    for (const Json &c : b.json("/expense-categories"))
        names << QString::fromStdString(c["name"].get<std::string>());
    QCOMPARE(names, (QStringList{"Fuel", "Rent", "Salary", "Tea & snacks", "Utilities"}));
}

// The client's controller on the in-process back-end: 250 from Cash lowers Cash by 250, and its
// deletion puts it back.
void ExpenseRoutesTest::expenseEndToEnd()
{
    ExpenseBackend b;
    const double cash = b.balance("acc_cash");
    InMemorySecureStore store;
    store.values[AuthController::accessTokenKey] = QStringLiteral("shop");
    store.values[AuthController::refreshTokenKey] = QStringLiteral("none");
    const QString baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(b.backend->port());
    AuthController auth(AuthRepository(ApiClient(createResilientClient(), baseUrl)), store);
    runTask(auth.bootstrap());
    QCOMPARE(auth.status(), AuthStatus::Authenticated);
    ExpenseController controller(ExpenseRepository(ApiClient(createResilientClient(), baseUrl)), auth);
    runTask(controller.load());
    QVERIFY(!controller.error());
    QCOMPARE(controller.total(), qint64(27));
    QCOMPARE(controller.categories().size(), 4);

    const ExpenseInput input{QStringLiteral("exc_tea"), QStringLiteral("acc_cash"), 250, QDate(2025, 5, 1),
                             QStringLiteral("Guests")};
    QCOMPARE(runTask(controller.createExpense(input, QStringLiteral("key-1"))).value, std::optional<bool>(true));
    QCOMPARE(controller.total(), qint64(28));
    QCOMPARE(b.balance("acc_cash"), cash - 250);
    const Expense added = controller.items().at(0);
    QCOMPARE(added.note, QStringLiteral("Guests"));
    QCOMPARE(added.accountName, QStringLiteral("Cash"));

    QCOMPARE(runTask(controller.deleteExpense(added.id, QStringLiteral("wrong entry"))).value,
             std::optional<bool>(true));
    QCOMPARE(controller.total(), qint64(27));
    QCOMPARE(b.balance("acc_cash"), cash);
    sharedNetworkAccessManager().clearConnectionCache();
}

TESSALY_TEST(ExpenseRoutesTest)
