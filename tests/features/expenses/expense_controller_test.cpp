#include "expense_controller_test.h"

#include "core/expenses/expense_controller.h"
#include "expense_fixture.h"
#include "support/test_main.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>

namespace {

const std::string categoriesJson = R"([{"id":"exc_rent","name":"Rent"}])";

// A book of one rent expense of 18000.
void serveBook(ExpenseFixture &f)
{
    f.server.onJson("GET", "/expenses", 200,
                    QByteArray::fromStdString(ExpenseFixture::page(
                        ExpenseFixture::expense("e1", R"("exc_rent")", 18000), 1, 18000)));
    f.server.onJson("GET", "/expense-categories", 200, QByteArray::fromStdString(categoriesJson));
}

} // namespace

void ExpenseControllerTest::loadReadsPageThenCategories()
{
    ExpenseFixture f;
    serveBook(f);
    ExpenseController controller(f.repository, f.auth);
    QSignalSpy changed(&controller, &ExpenseController::changed);
    runTask(controller.load());
    QCOMPARE(changed.count(), 2);
    QVERIFY(!controller.isLoading());
    QVERIFY(!controller.error());
    QCOMPARE(controller.items().size(), 1);
    QCOMPARE(controller.total(), qint64(1));
    QCOMPARE(controller.totalAmount(), 18000.0);
    QCOMPARE(controller.categories(), (QList<ExpenseCategory>{{"exc_rent", "Rent"}}));
    const std::vector<RecordedRequest> requests = f.server.requests();
    QCOMPARE(requests.size(), std::size_t(2));
    QCOMPARE(requests[0].target, QByteArray("/expenses"));
    QCOMPARE(requests[1].target, QByteArray("/expense-categories"));
}

void ExpenseControllerTest::failedLoadReplacesNothing_data()
{
    QTest::addColumn<QString>("failingPath");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("categories fail after a good page")
        << "/expense-categories" << 500 << QByteArray(R"({"message":"Categories are down"})") << "Categories are down";
    QTest::newRow("a page whose total is 3.0")
        << "/expenses" << 200 << QByteArray(R"({"items":[],"total":3.0,"totalAmount":0})")
        << "Something went wrong. Please try again.";
}

// The book loaded before stays, rows, count, sum and categories alike, under the error.
void ExpenseControllerTest::failedLoadReplacesNothing()
{
    QFETCH(QString, failingPath);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    ExpenseFixture f;
    serveBook(f);
    ExpenseController controller(f.repository, f.auth);
    runTask(controller.load());
    f.server.onJson("GET", "/expenses", 200, QByteArray::fromStdString(ExpenseFixture::page("", 0, 0)));
    f.server.onJson("GET", "/expense-categories", 200, "[]");
    f.server.onJson("GET", failingPath, status, body);
    runTask(controller.load());
    QCOMPARE(controller.error(), message);
    QVERIFY(!controller.isLoading());
    QCOMPARE(controller.items().size(), 1);
    QCOMPARE(controller.total(), qint64(1));
    QCOMPARE(controller.totalAmount(), 18000.0);
    QCOMPARE(controller.categories().size(), 1);
}

// A chip tapped during a reload: the earlier filter's reply, arriving last, is dropped.
void ExpenseControllerTest::laterLoadWinsWhenAnsweredFirst()
{
    ExpenseFixture f;
    f.server.onJson("GET", "/expense-categories", 200, QByteArray::fromStdString(categoriesJson));
    f.server.on("GET", "/expenses", [&f](const httplib::Request &req, httplib::Response &res) {
        const std::string category = req.get_param_value("categoryId");
        if (category == "exc_rent") {
            f.gate.wait();
            ExpenseFixture::reply(res, 200, ExpenseFixture::page(ExpenseFixture::expense("old", "null", 1), 1, 1));
            return;
        }
        ExpenseFixture::reply(res, 200, ExpenseFixture::page(ExpenseFixture::expense("new", "null", 2), 1, 2));
    });
    ExpenseController controller(f.repository, f.auth);
    const auto first = startTask(controller.filterByCategory(QStringLiteral("exc_rent")));
    QTRY_COMPARE(f.gate.waiting(), 1);
    runTask(controller.filterByCategory(std::nullopt));
    QVERIFY(!controller.isLoading());
    f.gate.open();
    QTRY_VERIFY(first->finished);
    QCOMPARE(controller.items().at(0).id, QStringLiteral("new"));
    QCOMPARE(controller.totalAmount(), 2.0);
    QVERIFY(!controller.isLoading());
    QCOMPARE(controller.selectedCategoryId(), std::nullopt);
}

void ExpenseControllerTest::mutationWhoseReloadFailsAnswersTrue()
{
    ExpenseFixture f;
    serveBook(f);
    f.server.onJson("POST", "/expense-categories", 201, R"({"id":"exc_2","name":"Salary"})");
    ExpenseController controller(f.repository, f.auth);
    runTask(controller.load());
    f.server.onJson("GET", "/expenses", 503, R"({"message":"Try again shortly"})");
    const auto outcome = runTask(controller.createCategory(QStringLiteral("Salary"), QStringLiteral("key-1")));
    QCOMPARE(outcome.value, std::optional<bool>(true));
    QCOMPARE(controller.error(), QStringLiteral("Try again shortly"));
    QCOMPARE(controller.items().size(), 1);
}

// A refusal is answered false with the back-end's words and one notification; nothing reloads.
void ExpenseControllerTest::refusedMutationKeepsTheBook()
{
    ExpenseFixture f;
    serveBook(f);
    f.server.onJson("DELETE", "/expenses/e1", 422, R"({"message":"Enter a reason for this deletion."})");
    ExpenseController controller(f.repository, f.auth);
    runTask(controller.load());
    f.server.clearRequests();
    QSignalSpy changed(&controller, &ExpenseController::changed);
    const auto outcome = runTask(controller.deleteExpense(QStringLiteral("e1"), QStringLiteral(" ")));
    QCOMPARE(outcome.value, std::optional<bool>(false));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(controller.error(), QStringLiteral("Enter a reason for this deletion."));
    QCOMPARE(controller.items().size(), 1);
    QCOMPARE(f.server.requestCount(), 1);
}

TESSALY_TEST(ExpenseControllerTest)
