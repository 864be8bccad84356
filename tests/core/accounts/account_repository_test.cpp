/*
 * Checks how AccountRepository turns calls into HTTP requests, and replies into values or errors.
 * For requests, a small coroutine wraps one repository call with fixed arguments, a table row
 * pairs it with the expected target or body, and the test compares that with the last request the
 * server recorded. For replies, rows feed JSON bodies through the real client and flatten the
 * parsed result into one string, or expect a TypeError. Input serialisation is checked without the
 * server, and deletion by its status codes.
 */
#include "account_repository_test.h"

#include "account_fixture.h"
#include "core/api/api_exception.h"
#include "core/api/type_error.h"
#include "support/test_main.h"

#include <QTest>

#include <functional>

namespace {

using AccountCall = std::function<QCoro::Task<>(AccountRepository, QString token)>;

// These wrappers give calls with different arguments one signature, so that a row can carry them
// as an AccountCall. Both parameters are taken by value: the coroutine's frame then owns them
// across each suspension, where a reference to the caller's token could dangle.
QCoro::Task<> listAll(AccountRepository r, QString t)
{
    co_await r.list(t);
}
QCoro::Task<> listCash(AccountRepository r, QString t)
{
    co_await r.list(t, QStringLiteral("CASH"));
}
QCoro::Task<> movementsAll(AccountRepository r, QString t)
{
    co_await r.listAllTransactions(t);
}
QCoro::Task<> movementsCheque(AccountRepository r, QString t)
{
    co_await r.listAllTransactions(t, QStringLiteral("CHEQUE"));
}
QCoro::Task<> movementsOfOne(AccountRepository r, QString t)
{
    // The slash is there to test path encoding; left raw, it would split the id into two segments.
    co_await r.listTransactions(t, QStringLiteral("a/b"));
}
QCoro::Task<> summary(AccountRepository r, QString t)
{
    co_await r.getSummary(t);
}
QCoro::Task<> transferWithoutNote(AccountRepository r, QString t)
{
    // Neither the empty note nor "k1" appears in the expected body.
    co_await r.transfer(t, QStringLiteral("acc_1"), QStringLiteral("acc_2"), 500, QString(), QStringLiteral("k1"));
}
QCoro::Task<> transferWithNote(AccountRepository r, QString t)
{
    co_await r.transfer(t, QStringLiteral("acc_1"), QStringLiteral("acc_2"), 12.5, QStringLiteral("rent"), QStringLiteral("k1"));
}
QCoro::Task<> withdrawal(AccountRepository r, QString t)
{
    // The amount goes out as a positive 300 and the type carries the direction, although the
    // canned movement in the reply shows -300.
    co_await r.createManualTransaction(t, QStringLiteral("acc_1"), ManualTransactionType::withdrawal, 300, QString(),
                                       QStringLiteral("k1"));
}
QCoro::Task<> capitalWithNote(AccountRepository r, QString t)
{
    co_await r.createManualTransaction(t, QStringLiteral("acc_1"), ManualTransactionType::capitalIn, 12.5,
                                       QStringLiteral("rent"), QStringLiteral("k1"));
}
QCoro::Task<> updateBank(AccountRepository r, QString t)
{
    // The fields run name, type, bank name, holder, IFSC, branch, opening balance. Here the holder
    // is nullopt and the IFSC an empty string, two forms of "not given" that must both stay out of
    // the body.
    AccountInput input{QStringLiteral("HDFC"), QStringLiteral("BANK"), QStringLiteral("HDFC Bank"), std::nullopt,
                       QString(), QStringLiteral("Pune"), std::nullopt};
    co_await r.update(t, QStringLiteral("acc 1"), input, 4);
}

// The parsing rows cut and replace the balance by exact text match. Changing the spacing, the key
// order or the 1200 here would make those replacements match nothing and the rows test the wrong
// input.
const char *const cashJson = R"({"id":"acc_1","name":"Cash","type":"CASH","bankName":null,)"
                             R"("accountHolderName":null,"ifsc":null,"branch":null,"balance":1200})";
// The same movement serves as a reply to a manual transaction, as a page item and, twice over, as
// a transfer's two sides.
const char *const movementJson = R"({"id":"t1","accountId":"acc_1","accountType":"CASH","amount":-300,)"
                                 R"("resultingBalance":900,"type":"WITHDRAWAL","note":null,)"
                                 R"("createdAt":"2025-03-31T20:00:00.000Z","accountName":"Cash"})";
// What a transfer makes: the movement out and the one in.
const std::string transferJson = std::string(R"({"from":)") + movementJson + R"(,"to":)" + movementJson + "}";

} // namespace

// Lets addColumn and QFETCH carry these types. The macro has to stand at global scope, hence after
// the unnamed namespace.
Q_DECLARE_METATYPE(AccountCall)
Q_DECLARE_METATYPE(AccountInput)

void AccountRepositoryTest::listPaths_data()
{
    QTest::addColumn<AccountCall>("call");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("target");
    const QByteArray page = R"({"items":[],"total":0})";
    // Qt Test checks a row's value against its column's type, so functions and literals are
    // wrapped in the exact type. A plain literal is enough only for a QString column.
    QTest::newRow("every account: no question mark") << AccountCall(listAll) << QByteArray("[]") << QByteArray("/accounts");
    QTest::newRow("cash accounts") << AccountCall(listCash) << QByteArray("[]") << QByteArray("/accounts?type=CASH");
    QTest::newRow("every movement") << AccountCall(movementsAll) << page << QByteArray("/accounts/transactions");
    QTest::newRow("cheque movements") << AccountCall(movementsCheque) << page
                                      << QByteArray("/accounts/transactions?type=CHEQUE");
    // "a/b" must arrive as a%2Fb, since the recorded target is compared in its encoded form.
    QTest::newRow("an id with a slash stays one segment")
        << AccountCall(movementsOfOne) << QByteArray("[]") << QByteArray("/accounts/a%2Fb/transactions");
    QTest::newRow("summary") << AccountCall(summary) << QByteArray(R"({"totalBalance":0,"byType":{},"accounts":[]})")
                             << QByteArray("/accounts/summary");
}

void AccountRepositoryTest::listPaths()
{
    QFETCH(AccountCall, call);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, target);
    AccountFixture f;
    // Answers whatever path is asked for, so a wrongly built path shows up in the target
    // comparison below and not as an unanswered route. The reply is captured by value for the
    // server's use.
    f.server.setFallback([reply](const httplib::Request &, httplib::Response &res) {
        AccountFixture::reply(res, 200, reply.toStdString());
    });
    const auto outcome = runTask(call(f.repository, QStringLiteral("tok")));
    QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
    QCOMPARE(f.server.lastRequest().method, QStringLiteral("GET"));
    QCOMPARE(f.server.lastRequest().target, target);
    // The token handed to the call is the one sent, not the "a1" that the fixture stored for its
    // user.
    QCOMPARE(f.server.lastRequest().header("Authorization"), QByteArray("Bearer tok"));
}

void AccountRepositoryTest::inputBody_data()
{
    QTest::addColumn<AccountInput>("input");
    QTest::addColumn<QByteArray>("json");
    // Only the opening balance varies in the cash rows; the four bank fields are absent.
    const auto cash = [](std::optional<double> opening) {
        return AccountInput{QStringLiteral("Cash"), QStringLiteral("CASH"), std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, opening};
    };
    // Zero and negative openings are dropped without an error, exactly as if none had been given.
    QTest::newRow("opening 0 is not sent") << cash(0.0) << QByteArray(R"({"name":"Cash","type":"CASH"})");
    QTest::newRow("opening -50 is not sent") << cash(-50.0) << QByteArray(R"({"name":"Cash","type":"CASH"})");
    // The amount is a double, so 2500 is written as 2500.0 and the expected text must say so.
    QTest::newRow("opening 2500 as a decimal")
        << cash(2500.0) << QByteArray(R"({"name":"Cash","type":"CASH","openingBalance":2500.0})");
    // The empty bank name and the empty branch are left out like a nullopt, and the fields that
    // remain keep their order.
    QTest::newRow("empty bank name left out, order kept")
        << AccountInput{QStringLiteral("SBI"), QStringLiteral("BANK"), QString(), QStringLiteral("R. Sharma"),
                        QStringLiteral("SBIN0001"), QString(), std::nullopt}
        << QByteArray(R"({"name":"SBI","type":"BANK","accountHolderName":"R. Sharma","ifsc":"SBIN0001"})");
}

void AccountRepositoryTest::inputBody()
{
    QFETCH(AccountInput, input);
    QFETCH(QByteArray, json);
    // Compares the dumped text and not parsed objects, which pins key order and number format as
    // well as content.
    QCOMPARE(QByteArray::fromStdString(input.toJson().dump()), json);
}

void AccountRepositoryTest::postBodies_data()
{
    QTest::addColumn<AccountCall>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    // The body is compared byte for byte, so a "note" sent as null or as an empty string would
    // fail this row.
    QTest::newRow("transfer, empty note: exactly three keys")
        << AccountCall(transferWithoutNote) << "POST" << QByteArray("/accounts/transfer")
        << QByteArray(R"({"fromAccountId":"acc_1","toAccountId":"acc_2","amount":500.0})");
    QTest::newRow("transfer with a note")
        << AccountCall(transferWithNote) << "POST" << QByteArray("/accounts/transfer")
        << QByteArray(R"({"fromAccountId":"acc_1","toAccountId":"acc_2","amount":12.5,"note":"rent"})");
    QTest::newRow("withdrawal of 300: exactly two keys")
        << AccountCall(withdrawal) << "POST" << QByteArray("/accounts/acc_1/transactions")
        << QByteArray(R"({"type":"WITHDRAWAL","amount":300.0})");
    QTest::newRow("capital in with a note")
        << AccountCall(capitalWithNote) << "POST" << QByteArray("/accounts/acc_1/transactions")
        << QByteArray(R"({"type":"CAPITAL_IN","amount":12.5,"note":"rent"})");
    // The space in "acc 1" becomes %20 in the path.
    QTest::newRow("update: emptied IFSC left out, id encoded")
        << AccountCall(updateBank) << "PATCH" << QByteArray("/accounts/acc%201")
        << QByteArray(R"({"name":"HDFC","type":"BANK","bankName":"HDFC Bank","branch":"Pune"})");
}

void AccountRepositoryTest::postBodies()
{
    QFETCH(AccountCall, call);
    QFETCH(QString, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    AccountFixture f;
    // Each kind of call parses a different shape: a from/to pair, a single movement or an account.
    // The reply has to suit the call, or it would fail on parsing before its request could be
    // checked.
    f.server.setFallback([](const httplib::Request &req, httplib::Response &res) {
        if (req.path == "/accounts/transfer")
            AccountFixture::reply(res, 201, transferJson);
        else if (req.path.find("/transactions") != std::string::npos)
            AccountFixture::reply(res, 201, movementJson);
        else
            AccountFixture::reply(res, 200, cashJson);
    });
    const auto outcome = runTask(call(f.repository, QStringLiteral("tok")));
    QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
    const RecordedRequest request = f.server.lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.target, target);
    QCOMPARE(request.body, body);
    // A prefix check, so that a charset after the media type is accepted.
    QVERIFY(request.header("Content-Type").startsWith("application/json"));
}

void AccountRepositoryTest::parsing_data()
{
    // The path does double duty: it is the route the server answers and it selects which
    // repository method parsing() calls.
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("typeError");
    // Compared only when typeError is false; the failing rows leave it empty.
    QTest::addColumn<QString>("result");
    const QByteArray cash(cashJson);
    // The balance arrives as a JSON integer and must still be read into a floating-point field.
    QTest::newRow("integer balance 1200") << QByteArray("/accounts") << "[" + cash + "]" << false
                                          << "Cash CASH 1200 bank fields absent";
    QByteArray noBalance = cash;
    // Removes the key together with its leading comma, so that the object stays valid JSON.
    noBalance.replace(R"(,"balance":1200)", "");
    // What a member who may not see accounts reads when picking one.
    QTest::newRow("a list without balances reads as zero") << QByteArray("/accounts") << "[" + noBalance + "]" << false
                                                           << "Cash CASH 0 bank fields absent";
    QByteArray nullBalance = cash;
    nullBalance.replace(R"("balance":1200)", R"("balance":null)");
    // Unlike a missing balance, which reads as 0, an explicit null is a type error, and one such
    // account fails the entire list.
    QTest::newRow("null balance fails the list") << QByteArray("/accounts") << "[" + nullBalance + "]" << true << "";
    // The types add up to the total, -250.5 + 200 = -50.5, while the listed account holds 1200, so
    // a total summed from the accounts would fail here. CHEQUE is missing from byType and
    // balanceOf must give 0 for it.
    QTest::newRow("summary without CHEQUE")
        << QByteArray("/accounts/summary")
        << R"({"totalBalance":-50.5,"byType":{"BANK":-250.5,"CASH":200},"accounts":[)" + cash + "]}" << false
        << "total -50.5 BANK=-250.5 CASH=200 CHEQUE:0";
    // An empty byType is fine, but the accounts key is required.
    QTest::newRow("summary without accounts") << QByteArray("/accounts/summary")
                                              << QByteArray(R"({"totalBalance":0,"byType":{}})") << true << "";
    // One malformed account makes the summary fail as a whole; it is not skipped.
    QTest::newRow("summary with a bad account")
        << QByteArray("/accounts/summary") << QByteArray(R"({"totalBalance":0,"byType":{},"accounts":[{"id":"x"}]})")
        << true << "";
    // One item with a total of 7 is valid: the total need not match the number of items in the
    // page.
    QTest::newRow("page") << QByteArray("/accounts/transactions")
                          << R"({"items":[)" + QByteArray(movementJson) + R"(],"total":7})"
                          << false << "-300 900 WITHDRAWAL Cash 2025-03-31T20:00:00.000Z";
    QTest::newRow("page without total") << QByteArray("/accounts/transactions") << QByteArray(R"({"items":[]})") << true
                                        << "";
    // 12.0 is a whole number but is written as a decimal, and the total must be a JSON integer.
    QTest::newRow("page with total 12.0") << QByteArray("/accounts/transactions")
                                          << QByteArray(R"({"items":[],"total":12.0})") << true << "";
    // This route returns a bare array, without the items and total wrapper of the page.
    QTest::newRow("one account's movements") << QByteArray("/accounts/acc_1/transactions")
                                             << "[" + QByteArray(movementJson) + "]" << false
                                             << "-300 900 WITHDRAWAL Cash 2025-03-31T20:00:00.000Z";
}

void AccountRepositoryTest::parsing()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, reply);
    QFETCH(bool, typeError);
    QFETCH(QString, result);
    AccountFixture f;
    f.server.onJson("GET", QString::fromUtf8(path), 200, reply);
    QString got;
    std::exception_ptr error;
    // Flattens a movement into one comparable string. The time is converted to UTC so that the
    // expected text holds in any time zone, and QString::number writes -300.0 as "-300".
    const auto describe = [](const AccountTransaction &t) {
        return QString::number(t.amount) + ' ' + QString::number(t.resultingBalance) + ' ' + t.type + ' ' +
               t.accountName.value_or("-") + ' ' + t.createdAt.toUTC().toString(Qt::ISODateWithMs);
    };
    // The repository methods return different types, so each branch reduces its outcome to the
    // shared error and got, which are judged once at the end.
    if (path == "/accounts") {
        const auto outcome = runTask(f.repository.list(QStringLiteral("tok")));
        error = outcome.error;
        if (outcome.value && !outcome.value->isEmpty()) {
            const Account &a = outcome.value->first();
            // All four bank fields must be unset and isBank() false; if one is not, the suffix is
            // missing and the comparison fails.
            const bool noBank = !a.bankName && !a.accountHolderName && !a.ifsc && !a.branch && !a.isBank();
            got = a.name + ' ' + a.type + ' ' + QString::number(a.balance) + (noBank ? " bank fields absent" : "");
        }
    } else if (path == "/accounts/summary") {
        const auto outcome = runTask(f.repository.getSummary(QStringLiteral("tok")));
        error = outcome.error;
        if (outcome.value) {
            got = QStringLiteral("total ") + QString::number(outcome.value->totalBalance);
            for (const auto &[type, value] : outcome.value->byType)
                got += ' ' + type + '=' + QString::number(value);
            // Asks for a type the reply doesn't contain, to show the fallback next to the parsed
            // values.
            got += QStringLiteral(" CHEQUE:") + QString::number(outcome.value->balanceOf(QStringLiteral("CHEQUE")));
        }
    } else if (path == "/accounts/transactions") {
        const auto outcome = runTask(f.repository.listAllTransactions(QStringLiteral("tok")));
        error = outcome.error;
        // first() needs a non-empty list. The page rows with no items are the ones expected to
        // throw, so they leave no value and never get this far.
        if (outcome.value)
            got = describe(outcome.value->items.first());
    } else {
        const auto outcome = runTask(f.repository.listTransactions(QStringLiteral("tok"), QStringLiteral("acc_1")));
        error = outcome.error;
        if (outcome.value)
            got = describe(outcome.value->first());
    }
    if (typeError) {
        // Must come before the rethrow: rethrowing a null exception_ptr is undefined behaviour.
        QVERIFY(error);
        QVERIFY_THROWS_EXCEPTION(TypeError, std::rethrow_exception(error));
    } else {
        QVERIFY(!error);
        QCOMPARE(got, result);
    }
}

void AccountRepositoryTest::deleteTakesAny2xx_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");
    // Success without a body: the client must not insist on JSON here.
    QTest::newRow("204 empty") << 204 << QByteArray() << QString();
    // The body is of no interest to the caller, but its presence must not turn the success into a
    // failure.
    QTest::newRow("200 with a body") << 200 << QByteArray(R"({"deleted":true})") << QString();
    QTest::newRow("422 refused") << 422 << QByteArray(R"({"message":"This account has transactions."})")
                                 << "This account has transactions.";
}

void AccountRepositoryTest::deleteTakesAny2xx()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    AccountFixture f;
    f.server.on("DELETE", "/accounts/acc_1", [status, body](const httplib::Request &, httplib::Response &res) {
        res.status = status;
        // Leaves the 204 row without content or a content type.
        if (!body.isEmpty())
            res.set_content(body.toStdString(), "application/json");
    });
    const auto outcome = runTask(f.repository.remove(QStringLiteral("tok"), QStringLiteral("acc_1")));
    if (failure.isEmpty()) {
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
    } else {
        // The message in the server's JSON must reach the caller unchanged through the
        // ApiException.
        QCOMPARE(outcome.errorAs<ApiException>()->message(), failure);
    }
    QCOMPARE(f.server.lastRequest().method, QStringLiteral("DELETE"));
}

TESSALY_GUILESS_TEST(AccountRepositoryTest)
