#include "expense_repository_test.h"

#include "core/api/api_exception.h"
#include "expense_fixture.h"
#include "support/test_main.h"

#include <QTest>

#include <functional>

namespace {

using Call = std::function<QCoro::Task<>(const ExpenseRepository &)>;

QCoro::Task<> listOf(ExpenseRepository repository, std::optional<QString> categoryId)
{
    co_await repository.list(QStringLiteral("a1"), std::move(categoryId));
}

QCoro::Task<> create(ExpenseRepository repository, ExpenseInput input)
{
    co_await repository.create(QStringLiteral("a1"), std::move(input), QStringLiteral("key-1"));
}

QCoro::Task<> update(ExpenseRepository repository, QString id, UpdateExpenseInput input)
{
    co_await repository.update(QStringLiteral("a1"), std::move(id), std::move(input), 2);
}

QCoro::Task<> categories(ExpenseRepository repository)
{
    co_await repository.listCategories(QStringLiteral("a1"));
}

QCoro::Task<> createCategory(ExpenseRepository repository, QString name)
{
    co_await repository.createCategory(QStringLiteral("a1"), std::move(name), QStringLiteral("key-1"));
}

ExpenseInput rentOf5March()
{
    return ExpenseInput{std::nullopt, QStringLiteral("acc_cash"), 250, QDate(2025, 3, 5), QString()};
}

const QByteArray expenseReply =
    R"({"id":"e1","categoryId":null,"accountId":"acc_cash","accountName":"Cash","amount":250,)"
    R"("expenseDate":"2025-03-04T18:30:00.000Z","note":null})";

} // namespace

void ExpenseRepositoryTest::requests_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("all categories: no query")
        << Call([](const ExpenseRepository &r) { return listOf(r, std::nullopt); }) << "GET" << QByteArray("/expenses")
        << QByteArray();
    QTest::newRow("a category id is form-encoded")
        << Call([](const ExpenseRepository &r) { return listOf(r, QStringLiteral("c 1")); }) << "GET"
        << QByteArray("/expenses?categoryId=c+1") << QByteArray();
    // The day goes out as the instant 5 March begins in India, whatever the machine's zone.
    QTest::newRow("no category and no note: three keys")
        << Call([](const ExpenseRepository &r) { return create(r, rentOf5March()); }) << "POST"
        << QByteArray("/expenses")
        << QByteArray(R"({"accountId":"acc_cash","amount":250.0,"expenseDate":"2025-03-04T18:30:00.000Z"})");
    QTest::newRow("category first, note last, trimmed note kept as given")
        << Call([](const ExpenseRepository &r) {
               ExpenseInput input = rentOf5March();
               input.categoryId = QStringLiteral("exc_rent");
               input.note = QStringLiteral("March rent");
               return create(r, input);
           })
        << "POST" << QByteArray("/expenses")
        << QByteArray(R"({"categoryId":"exc_rent","accountId":"acc_cash","amount":250.0,)"
                      R"("expenseDate":"2025-03-04T18:30:00.000Z","note":"March rent"})");
    QTest::newRow("an edit adds the reason last; the id is encoded")
        << Call([](const ExpenseRepository &r) {
               return update(r, QStringLiteral("e/1"), UpdateExpenseInput{rentOf5March(), QStringLiteral("typo")});
           })
        << "PATCH" << QByteArray("/expenses/e%2F1")
        << QByteArray(R"({"accountId":"acc_cash","amount":250.0,"expenseDate":"2025-03-04T18:30:00.000Z",)"
                      R"("reason":"typo"})");
    QTest::newRow("a deletion carries its reason in the query and no body")
        << Call([](const ExpenseRepository &r) {
               return r.remove(QStringLiteral("a1"), QStringLiteral("e1"), QStringLiteral("wrong entry"));
           })
        << "DELETE" << QByteArray("/expenses/e1?reason=wrong+entry") << QByteArray();
    QTest::newRow("categories")
        << Call([](const ExpenseRepository &r) { return categories(r); })
        << "GET" << QByteArray("/expense-categories") << QByteArray();
    QTest::newRow("a new category is its name alone")
        << Call([](const ExpenseRepository &r) { return createCategory(r, QStringLiteral("Tea & snacks")); })
        << "POST" << QByteArray("/expense-categories") << QByteArray(R"({"name":"Tea & snacks"})");
}

void ExpenseRepositoryTest::requests()
{
    QFETCH(Call, call);
    QFETCH(QString, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    ExpenseFixture f;
    f.server.onJson("GET", "/expenses", 200, R"({"items":[],"total":0,"totalAmount":0})");
    f.server.onJson("POST", "/expenses", 201, expenseReply);
    // The edit and the deletion.
    f.server.setFallback([](const httplib::Request &req, httplib::Response &res) {
        ExpenseFixture::reply(res, req.method == "DELETE" ? 204 : 200, expenseReply.toStdString());
    });
    f.server.onJson("GET", "/expense-categories", 200, "");
    f.server.onJson("POST", "/expense-categories", 201, R"({"id":"exc_9","name":"Tea & snacks"})");

    const auto outcome = runTask(call(f.repository));
    QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
    QCOMPARE(f.server.requestCount(), 1);
    const RecordedRequest request = f.server.lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.target, target);
    QCOMPARE(request.body, body);
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer a1"));
}

void ExpenseRepositoryTest::repliesThatDoNotParse_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::newRow("total 3.0 is not a count") << QByteArray(R"({"items":[],"total":3.0,"totalAmount":0})");
    QTest::newRow("no totalAmount") << QByteArray(R"({"items":[],"total":0})");
    QTest::newRow("a day that is not an instant")
        << QByteArray(R"({"items":[{"id":"e1","amount":5,"expenseDate":"2025-03-05"}],"total":1,"totalAmount":5})");
    QTest::newRow("an amount as text")
        << QByteArray(R"({"items":[{"id":"e1","amount":"5","expenseDate":"2025-03-04T18:30:00Z"}],)"
                      R"("total":1,"totalAmount":5})");
}

// A reply of the wrong shape fails the call, and not as a reply of the back-end.
void ExpenseRepositoryTest::repliesThatDoNotParse()
{
    QFETCH(QByteArray, page);
    ExpenseFixture f;
    f.server.onJson("GET", "/expenses", 200, page);
    const auto outcome = runTask(f.repository.list(QStringLiteral("a1")));
    QVERIFY(outcome.failed());
    QVERIFY(!outcome.errorAs<ApiException>());
}

TESSALY_TEST(ExpenseRepositoryTest)
