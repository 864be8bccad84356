/*
 * Drives AccountController against the test server and checks what its loads and transfers leave
 * in accounts(), summary(), error() and isLoading(). Tests script the server's answers, then build
 * the controller on the fixture's repository and auth. runTask carries a call to its end, while
 * startTask leaves it in flight so that the fixture's gate can hold replies and fix the order in
 * which they arrive. Spies on changed pin how often listeners are told.
 */
#include "account_controller_test.h"

#include "account_fixture.h"
#include "core/accounts/account_controller.h"
#include "core/api/shared_network_access.h"
#include "support/test_main.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

const std::string emptyPage = R"({"items":[],"total":0})";
const std::string summaryJson = R"({"totalBalance":100,"byType":{"CASH":100},"accounts":[]})";
const std::string movedIn = R"({"id":"t1","accountId":"acc_1","amount":500,"resultingBalance":600,)"
                            R"("type":"TRANSFER_IN","note":null,"createdAt":"2025-03-31T20:00:00.000Z"})";
// A transfer's reply: the movement out and the one in.
const std::string transferReply = R"({"from":)" + movedIn + R"(,"to":)" + movedIn + "}";

QStringList names(const AccountController &controller)
{
    QStringList out;
    for (const Account &a : controller.accounts())
        out << a.name;
    return out;
}

// Answers the three loads: one cash account named `name`, no movements, a summary.
void serveLoads(AccountFixture &f, const std::string &name)
{
    // Some tests call this twice to change the answers between two loads, so a later registration
    // for a path has to take over from the earlier one.
    const std::string accounts = "[" + AccountFixture::account("acc_1", name, 100) + "]";
    f.server.onJson("GET", "/accounts", 200, QByteArray::fromStdString(accounts));
    f.server.onJson("GET", "/accounts/transactions", 200, QByteArray::fromStdString(emptyPage));
    f.server.onJson("GET", "/accounts/summary", 200, QByteArray::fromStdString(summaryJson));
}

} // namespace

void AccountControllerTest::requestsRunTogether_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("targets");
    // The expected lists are in the order targets() sorts them: '/' comes before '?', so the
    // transactions target precedes "/accounts?type=BANK".
    QTest::newRow("a type: no summary") << "BANK"
                                        << QStringList{"GET /accounts/transactions?type=BANK", "GET /accounts?type=BANK"};
    QTest::newRow("all types with the summary")
        << "" << QStringList{"GET /accounts", "GET /accounts/summary", "GET /accounts/transactions"};
}

// Every request is in flight before any has answered.
void AccountControllerTest::requestsRunTogether()
{
    QFETCH(QString, type);
    QFETCH(QStringList, targets);
    AccountFixture f;
    // Builds a handler that blocks at the gate before replying. The body is captured by value
    // because the handler runs long after this call has returned.
    const auto held = [&f](const std::string &body) {
        return [&f, body](const httplib::Request &, httplib::Response &res) {
            f.gate.wait();
            AccountFixture::reply(res, 200, body);
        };
    };
    f.server.on("GET", "/accounts", held("[]"));
    f.server.on("GET", "/accounts/transactions", held(emptyPage));
    f.server.on("GET", "/accounts/summary", held(summaryJson));
    // An empty type column stands for no filter, which the controller takes as nullopt rather than
    // as an empty string.
    const std::optional<QString> accountType = type.isEmpty() ? std::nullopt : std::optional(type);
    AccountController controller(f.repository, f.auth, accountType);
    const auto load = startTask(controller.load());
    // Proves the requests overlap: if the load awaited them one by one, the first would sit at the
    // gate, waiting() would stay at 1 and this check would time out.
    QTRY_COMPARE(f.gate.waiting(), int(targets.size()));
    QVERIFY(controller.isLoading());
    f.gate.open();
    QTRY_VERIFY(load->finished);
    QCOMPARE(f.targets(), targets);
    QVERIFY(!controller.isLoading());
    QVERIFY(!controller.error());
    QCOMPARE(controller.summary().has_value(), type.isEmpty());
}

void AccountControllerTest::failedSummaryReplacesNothing()
{
    AccountFixture f;
    serveLoads(f, "Cash");
    AccountController controller(f.repository, f.auth);
    runTask(controller.load());
    QCOMPARE(names(controller), QStringList{"Cash"});

    // The list now answers with a new name and only the summary fails. A load that stored each
    // result as it arrived would show "Renamed" below.
    serveLoads(f, "Renamed");
    // Has to follow serveLoads, which registers a good summary.
    f.server.onJson("GET", "/accounts/summary", 500, R"({"message":"Summary is down"})");
    QSignalSpy changed(&controller, &AccountController::changed);
    runTask(controller.load());
    QCOMPARE(controller.error(), QStringLiteral("Summary is down"));
    QCOMPARE(names(controller), QStringList{"Cash"});
    // Still the 100 from the first load.
    QCOMPARE(controller.summary()->totalBalance, 100.0);
    QCOMPARE(changed.count(), 2); // loading, then done
    QVERIFY(!controller.isLoading());
}

// The summary, requested last, fails at once; the account list fails later: the summary's
// message stands.
void AccountControllerTest::firstFailureToCompleteWins()
{
    AccountFixture f;
    f.server.on("GET", "/accounts", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        AccountFixture::reply(res, 503, R"({"message":"Accounts failed second"})");
    });
    f.server.onJson("GET", "/accounts/transactions", 200, QByteArray::fromStdString(emptyPage));
    f.server.onJson("GET", "/accounts/summary", 500, R"({"message":"Summary failed first"})");
    AccountController controller(f.repository, f.auth);
    bool summaryFinished = false;
    // Declared after the flag and so destroyed before it. That drops the connection, and the
    // shared manager can't call a lambda whose captured reference is dead.
    QObject context;
    QObject::connect(&sharedNetworkAccessManager(), &QNetworkAccessManager::finished, &context,
                     [&summaryFinished](QNetworkReply *reply) {
                         // Replies to other paths finish through the same manager, so the flag
                         // must stay true once set.
                         summaryFinished = summaryFinished || reply->url().path() == QLatin1String("/accounts/summary");
                     });
    const auto load = startTask(controller.load());
    QTRY_COMPARE(f.gate.waiting(), 1);
    // The list's reply is held until the summary's failure has reached the client.
    QTRY_VERIFY(summaryFinished);
    f.gate.open();
    QTRY_VERIFY(load->finished);
    QCOMPARE(controller.error(), QStringLiteral("Summary failed first"));
    QVERIFY(controller.accounts().isEmpty());
    QVERIFY(!controller.summary());
}

void AccountControllerTest::mutationAfterwardsReloads_data()
{
    QTest::addColumn<int>("mutationStatus");
    QTest::addColumn<int>("reloadStatus");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("error");
    // Reloads the transfer should set off, each worth three requests.
    QTest::addColumn<int>("loads");
    QTest::newRow("done and reloaded") << 201 << 200 << true << QString() << 1;
    // The answer tells whether the transfer went through, not the reload: 201 and then 500 gives
    // true, with the reload's message in error().
    QTest::newRow("done, reload failed: still true") << 201 << 500 << true << "Reload failed" << 1;
    QTest::newRow("refused: no reload") << 422 << 200 << false << "Amount must be greater than 0" << 0;
}

void AccountControllerTest::mutationAfterwardsReloads()
{
    QFETCH(int, mutationStatus);
    QFETCH(int, reloadStatus);
    QFETCH(bool, answer);
    QFETCH(QString, error);
    QFETCH(int, loads);
    AccountFixture f;
    serveLoads(f, "Cash");
    AccountController controller(f.repository, f.auth);
    runTask(controller.load());
    f.server.onJson("POST", "/accounts/transfer", mutationStatus,
                    mutationStatus == 201 ? QByteArray::fromStdString(transferReply)
                                          : QByteArray(R"({"message":"Amount must be greater than 0"})"));
    // A different name shows whether the accounts come from the reload or from the first load.
    serveLoads(f, "After");
    if (reloadStatus != 200)
        f.server.onJson("GET", "/accounts", reloadStatus, R"({"message":"Reload failed"})");
    // Drops the first load's three requests from the count checked below.
    f.server.clearRequests();
    QSignalSpy changed(&controller, &AccountController::changed);
    const auto outcome =
        runTask(controller.transfer(QStringLiteral("acc_1"), QStringLiteral("acc_2"), 500, QString(), QStringLiteral("k1")));
    // A refusal is an ordinary false result rather than an exception, so a value is expected in
    // each row.
    QCOMPARE(*outcome.value, answer);
    QCOMPARE(controller.error().value_or(QString()), error);
    // The transfer itself plus its reloads: 1 + 3 * 1 = 4 when it is accepted, 1 + 3 * 0 = 1 when
    // it is refused.
    QCOMPARE(int(f.server.requestCount()), 1 + 3 * loads);
    // A refusal notifies once; a reload notifies as it starts and as it ends.
    QCOMPARE(changed.count(), loads ? 2 : 1);
    // Only an accepted transfer with a good reload shows the new name; 201 followed by 500 keeps
    // "Cash".
    QCOMPARE(names(controller), QStringList{answer && reloadStatus == 200 ? "After" : "Cash"});
}

void AccountControllerTest::supersededLoadWritesNothing()
{
    AccountFixture f;
    // Atomic because the second request is answered while the first is still blocked in its
    // handler. Shared because the handler lives in the server, which outlasts this local.
    auto calls = std::make_shared<std::atomic<int>>(0);
    f.server.on("GET", "/accounts", [&f, calls](const httplib::Request &, httplib::Response &res) {
        // The request that reads 0 belongs to the older load and is held; the next reads 1 and
        // gets "New" at once.
        const bool first = (*calls)++ == 0;
        if (first)
            f.gate.wait();
        AccountFixture::reply(res, 200, "[" + AccountFixture::account("acc_1", first ? "Old" : "New", 1) + "]");
    });
    f.server.onJson("GET", "/accounts/transactions", 200, QByteArray::fromStdString(emptyPage));
    f.server.onJson("GET", "/accounts/summary", 200, QByteArray::fromStdString(summaryJson));
    AccountController controller(f.repository, f.auth);
    const auto older = startTask(controller.load());
    // The newer load may start only once the older one's list request is at the gate. Otherwise
    // the newer request could be counted first and be the one held.
    QTRY_COMPARE(f.gate.waiting(), 1);
    runTask(controller.load());
    QCOMPARE(names(controller), QStringList{"New"});
    QVERIFY(!controller.isLoading());
    // Created after the newer load is done, so a count of 0 means the late reply told listeners
    // nothing.
    QSignalSpy changed(&controller, &AccountController::changed);
    f.gate.open();
    // The superseded task still runs to its end; only its results are dropped.
    QTRY_VERIFY(older->finished);
    QCOMPARE(names(controller), QStringList{"New"});
    QCOMPARE(changed.count(), 0);
}

TESSALY_GUILESS_TEST(AccountControllerTest)
