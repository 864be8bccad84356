#include "dev_backend/dev_backend.h"
#include "dev_backend/server/http_server.h"
#include "support/reply_json.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using devbackend::Json;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

const std::string wholeHistory = "?from=2000-01-01T00:00:00Z&to=2100-01-01T00:00:00Z";
// Bills the bulk store starts the tests with: its whole history's sales register is some 4 MB,
// more than a socket takes in at once from a caller that reads slowly.
constexpr std::size_t startingBills = 20000;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What one request answered, and how long it took.
struct Timed {
    int status = 0;
    double seconds = 0;
};

double slowest(const std::vector<Timed> &timed)
{
    double most = 0;
    for (const Timed &one : timed)
        most = std::max(most, one.seconds);
    return most;
}

bool allAnswered(const std::vector<Timed> &timed, int status)
{
    return std::all_of(timed.begin(), timed.end(), [status](const Timed &one) { return one.status == status; });
}

// The demo back-end with a second store, Bulk Traders, owned by a user of its own, who owns nine
// more stores besides. Tokens: "shop" for the demo shop's owner, "bulk" for Bulk Traders' owner,
// "bulkUser" for that owner before choosing a store, and one per store of theirs (bulkTokens).
struct TwoStores {
    static constexpr int bulkStoreCount = 10;
    std::unique_ptr<devbackend::DevBackend> backend;
    std::string product; // a product of Bulk Traders, by name
    std::vector<std::string> bulkStores;
    std::vector<std::string> bulkTokens; // by store, as bulkStores

    explicit TwoStores(devbackend::DemoStore store = withBulkStore())
    {
        for (const auto &candidate : store.catalogs["org_bulk"].products) {
            if (candidate.isActive && product.empty())
                product = candidate.name;
        }
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        backend->start();
        const std::unique_lock accounts = backend->lockAccounts();
        backend->store().accessTokens["shop"] = {"usr_1", "org_1", backend->now() + 2h};
        backend->store().accessTokens["bulk"] = {"usr_bulk", "org_bulk", backend->now() + 2h};
        backend->store().accessTokens["bulkUser"] = {"usr_bulk", "", backend->now() + 2h};
        for (int i = 0; i < bulkStoreCount; ++i) {
            bulkStores.push_back(i == 0 ? "org_bulk" : "org_bulk_" + std::to_string(i));
            bulkTokens.push_back(i == 0 ? "bulk" : "bulk_" + std::to_string(i));
            backend->store().accessTokens[bulkTokens.back()] = {"usr_bulk", bulkStores.back(), backend->now() + 2h};
        }
    }

    static devbackend::DemoStore withBulkStore()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        store.users["usr_bulk"] = {"usr_bulk", "bulk@shop.in"};
        store.organizations["org_bulk"] = {"org_bulk", devbackend::DemoStore::organizationRecord("org_bulk", "Bulk Traders")};
        store.memberships.push_back({"usr_bulk", "org_bulk", "OWNER", devbackend::DemoStore::permissionsAll("MANAGE")});
        store.catalogs["org_bulk"] = devbackend::CatalogStore::demo();
        for (int i = 1; i < bulkStoreCount; ++i) {
            const std::string id = "org_bulk_" + std::to_string(i);
            store.organizations[id] = {id, devbackend::DemoStore::organizationRecord(id, "Bulk Traders " + std::to_string(i))};
            store.memberships.push_back({"usr_bulk", id, "OWNER", devbackend::DemoStore::permissionsAll("MANAGE")});
        }
        return store;
    }

    // A client of its own, so that threads may call at once.
    std::unique_ptr<httplib::Client> client(std::chrono::seconds timeout = 120s) const
    {
        auto made = std::make_unique<httplib::Client>("127.0.0.1", backend->port());
        made->set_read_timeout(timeout);
        return made;
    }

    // Without a token when token is empty.
    Timed get(const std::string &path, const std::string &token, std::chrono::seconds timeout = 120s) const
    {
        const Clock::time_point start = Clock::now();
        httplib::Headers headers;
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        const auto res = client(timeout)->Get(path.c_str(), headers);
        return {res ? res->status : 0, secondsSince(start)};
    }

    // rows one-line bills of the product, a day apart from 1 July 2017 on, imported into Bulk Traders.
    httplib::Result importBills(std::size_t rows) const
    {
        std::string csv = "Product,Quantity,Date\n";
        const std::chrono::sys_days first = std::chrono::year{2017} / 7 / 1;
        for (std::size_t i = 0; i < rows; ++i) {
            const std::chrono::year_month_day day{first + std::chrono::days(i % 3000)};
            char date[16];
            std::snprintf(date, sizeof date, "%04d-%02u-%02u", int(day.year()), unsigned(day.month()), unsigned(day.day()));
            csv += product + ",1," + date + "\n";
        }
        httplib::MultipartFormDataItems items{{"mapping", R"({"0":"product","1":"quantity","2":"date"})", "", ""},
                                              {"file", csv, "bills.csv", "text/csv"}};
        return client(600s)->Post("/import/bills", {{"Authorization", "Bearer bulk"}}, items);
    }
};

// A connection that asked path with token and takes its reply a little at a time: its socket takes
// in 4 KB at most, so a large reply stays mostly with the server.
struct SlowReader {
    int fd = -1;
    std::string received;
    bool closed = false;

    SlowReader(int port, const std::string &path, const std::string &token)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        const int small = 4096;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            closed = true;
            return;
        }
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token + "\r\n\r\n";
        (void)::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    }
    ~SlowReader() { ::close(fd); }
    SlowReader(const SlowReader &) = delete;
    SlowReader &operator=(const SlowReader &) = delete;

    // Takes up to a kilobyte of what has arrived, without waiting.
    void takeSome()
    {
        if (closed)
            return;
        char chunk[1024];
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0)
            received.append(chunk, std::size_t(got));
        else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            closed = true;
    }
    std::string status() const { return received.size() >= 12 ? received.substr(9, 3) : std::string(); }
};

} // namespace

class StoreIsolationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TwoStores> m_stores;

private Q_SLOTS:
    void initTestCase()
    {
        m_stores = std::make_unique<TwoStores>();
        const auto imported = m_stores->importBills(startingBills);
        QVERIFY(imported);
        QCOMPARE(imported->status, 200);
        QCOMPARE(Json::parse(imported->body)["created"].get<std::size_t>(), startingBills);
    }

    void cleanupTestCase() { m_stores.reset(); }

    // One store's import and its whole history read by four readers at once: the other store's
    // requests and /health are answered meanwhile, each in well under the time one such report
    // takes. With one lock for every store, a request of another store waits for the report being
    // built, so its slowest answer comes near the slowest report's.
    void importAndWholeHistoryReportsKeepNoOtherStoreWaiting()
    {
        const TwoStores &s = *m_stores;
        std::atomic<bool> bulkBusy = true;
        std::mutex timedMutex;
        std::vector<Timed> others;
        std::vector<Timed> reports;
        std::jthread other([&] {
            while (bulkBusy) {
                for (const char *path : {"/health", "/organizations/me", "/bills?pageSize=20"}) {
                    const Timed timed = s.get(path, "shop");
                    const std::lock_guard lock(timedMutex);
                    others.push_back(timed);
                }
            }
        });
        std::optional<httplib::Result> imported;
        std::jthread importer([&] { imported.emplace(s.importBills(5000)); });
        std::vector<std::jthread> readers;
        for (int reader = 0; reader < 4; ++reader) {
            readers.emplace_back([&] {
                for (const char *path : {"/reports/sales-register", "/reports/day-book"}) {
                    const Timed timed = s.get(path + wholeHistory, "bulk");
                    const std::lock_guard lock(timedMutex);
                    reports.push_back(timed);
                }
            });
        }
        importer.join();
        for (std::jthread &reader : readers)
            reader.join();
        bulkBusy = false;
        other.join();

        QVERIFY(imported && *imported);
        QCOMPARE((*imported)->status, 200);
        QCOMPARE(Json::parse((*imported)->body)["created"].get<int>(), 5000);
        QCOMPARE(reports.size(), std::size_t(8));
        QVERIFY(allAnswered(reports, 200));
        QVERIFY(!others.empty());
        QVERIFY(allAnswered(others, 200));
        QVERIFY2(slowest(others) * 2 < slowest(reports),
                 qPrintable(QStringLiteral("the other store's slowest answer took %1 s, the slowest whole-history report %2 s")
                                .arg(slowest(others))
                                .arg(slowest(reports))));
    }

    // A store held up (as by a long report) with more of its requests waiting than the server has
    // workers: the other store and /health are answered while every one of them still waits, and
    // once the store is free each is answered in turn, none lost.
    void aStoreHeldUpKeepsItsCrowdOffTheOtherStores()
    {
        const TwoStores &s = *m_stores;
        constexpr int crowd = 40;
        std::atomic<int> bulkAnswered = 0;
        std::mutex statusMutex;
        std::vector<int> bulkStatuses;
        // Joined after the store is let go, however the test ends.
        std::vector<std::jthread> bulk;
        std::unique_lock held = s.backend->lockStore("org_bulk");
        for (int i = 0; i < crowd; ++i) {
            bulk.emplace_back([&] {
                const Timed timed = s.get("/customers", "bulk");
                ++bulkAnswered;
                const std::lock_guard lock(statusMutex);
                bulkStatuses.push_back(timed.status);
            });
        }
        QTRY_VERIFY(s.backend->storeLocks().othersWaiting("org_bulk"));
        // Time for the rest of the crowd to reach the server.
        QTest::qWait(500);
        for (const char *path : {"/health", "/organizations/me", "/bills?pageSize=20", "/customers"})
            QCOMPARE(s.get(path, "shop").status, 200);
        QCOMPARE(bulkAnswered.load(), 0);
        held.unlock();
        for (std::jthread &caller : bulk)
            caller.join();
        QCOMPARE(bulkStatuses, std::vector<int>(crowd, 200));
    }

    // One account's readers over ten of its stores, four to a store, each store held up (as by a
    // long report): no more of them are served at once than one account's share, and another
    // account's reads are answered while every one of them still waits. With a share per store,
    // the forty took every worker, and the other account waited for the first of them to end.
    void oneAccountsReadersOverManyStoresKeepNoOtherAccountWaiting()
    {
        const TwoStores &s = *m_stores;
        std::atomic<int> answered = 0;
        // Joined after the stores are let go, however the test ends.
        std::vector<std::jthread> readers;
        std::vector<std::unique_lock<std::mutex>> held;
        for (const std::string &store : s.bulkStores)
            held.push_back(s.backend->lockStore(store));
        for (const std::string &token : s.bulkTokens) {
            for (int i = 0; i < 4; ++i) {
                readers.emplace_back([&s, &answered, token] {
                    if (s.get("/customers", token).status == 200)
                        ++answered;
                });
            }
        }
        const auto storesBeingServed = [&] {
            return std::count_if(s.bulkStores.begin(), s.bulkStores.end(),
                                 [&](const std::string &store) { return s.backend->storeLocks().othersWaiting(store); });
        };
        QTRY_VERIFY(storesBeingServed() > 0);
        // Time for the rest of the readers to reach the server.
        QTest::qWait(500);
        QVERIFY2(storesBeingServed() <= std::ptrdiff_t(devbackend::HttpServer::maxServedPerLane),
                 qPrintable(QString::number(storesBeingServed())));
        // Generous on a loaded machine: without a share per account these wait for a store let go.
        for (const char *path : {"/health", "/organizations/me", "/bills?pageSize=20", "/customers"}) {
            const Timed timed = s.get(path, "shop", 10s);
            QVERIFY2(timed.status == 200, path);
        }
        QCOMPARE(answered.load(), 0);
        held.clear();
        for (std::jthread &reader : readers)
            reader.join();
        QCOMPARE(answered.load(), 4 * TwoStores::bulkStoreCount);
    }

    // Requests of no store that read a held-up store (its owner listing their stores, its logo),
    // more of them than are served at once: /health and signing in are answered while all of them
    // still wait, and they are answered once the store is free.
    void requestsOfNoStoreWaitBehindNoBusyStore()
    {
        const TwoStores &s = *m_stores;
        std::atomic<int> answered = 0;
        std::vector<std::jthread> waiting;
        std::unique_lock held = s.backend->lockStore("org_bulk");
        for (int i = 0; i < 6; ++i) {
            waiting.emplace_back([&] {
                if (s.get("/organizations/mine", "bulkUser").status == 200)
                    ++answered;
            });
            waiting.emplace_back([&] {
                if (s.get("/organizations/org_bulk/logo", "").status == 404)
                    ++answered;
            });
        }
        QTRY_VERIFY(s.backend->storeLocks().othersWaiting("org_bulk"));
        QTest::qWait(500);
        QCOMPARE(s.get("/health", "").status, 200);
        const auto codeAsked = s.client()->Post("/auth/otp/request", R"({"email":"meena@shop.in"})", "application/json");
        QVERIFY(codeAsked);
        QCOMPARE(codeAsked->status, 200);
        QCOMPARE(answered.load(), 0);
        held.unlock();
        for (std::jthread &caller : waiting)
            caller.join();
        QCOMPARE(answered.load(), 12);
    }

    // A request that waits past its turn (its store busy for longer than the server lets a
    // request wait) is answered 503 with a message and Retry-After, so that it holds nothing till
    // the caller gives up; those the store was already serving are answered once it is free.
    void aRequestWaitingPastItsTurnIsToldToTryAgain()
    {
        const TwoStores &s = *m_stores;
        constexpr int callers = int(devbackend::HttpServer::maxServedPerLane) + 2;
        std::mutex resultMutex;
        std::vector<std::pair<int, std::string>> results;
        // Joined after the store is let go, however the test ends.
        std::vector<std::jthread> bulk;
        std::unique_lock held = s.backend->lockStore("org_bulk");
        for (int i = 0; i < callers; ++i) {
            bulk.emplace_back([&] {
                const auto res = s.client()->Get("/customers", {{"Authorization", "Bearer bulk"}});
                const std::lock_guard lock(resultMutex);
                results.emplace_back(res ? res->status : 0, res ? res->get_header_value("Retry-After") + " "
                                                                      + replyMessage(res)
                                                                : std::string());
            });
        }
        const auto turnedAway = [&] {
            const std::lock_guard lock(resultMutex);
            return results.size();
        };
        QTRY_COMPARE_WITH_TIMEOUT(turnedAway(), std::size_t(2), 60000);
        for (const auto &[status, said] : results) {
            QCOMPARE(status, 503);
            QCOMPARE(said, std::string("1 The server is busy with other requests. Try again in a moment."));
        }
        held.unlock();
        for (std::jthread &caller : bulk)
            caller.join();
        QCOMPARE(std::count_if(results.begin(), results.end(), [](const auto &result) { return result.first == 200; }),
                 std::ptrdiff_t(devbackend::HttpServer::maxServedPerLane));
    }

    // As many callers of a store as it is served at once ask its whole history's sales register
    // (some 5 MB, more than their sockets take in) and take next to none of it: while every one of
    // them is still being sent its reply, the store's next request, the other store and /health
    // are answered at once. Compared against the stall: a worker that sent a reply itself would
    // wait 5 s on such a caller before giving up, holding one of the store's turns meanwhile.
    void callersTakingTheirRepliesSlowlyHoldNoWorker()
    {
        const TwoStores &s = *m_stores;
        std::vector<std::unique_ptr<SlowReader>> slow;
        for (std::size_t i = 0; i < devbackend::HttpServer::maxServedPerLane; ++i)
            slow.push_back(std::make_unique<SlowReader>(s.backend->port(), "/reports/sales-register" + wholeHistory, "bulk"));
        const auto allStarted = [&] {
            for (const auto &reader : slow)
                reader->takeSome();
            return std::all_of(slow.begin(), slow.end(), [](const auto &reader) { return !reader->status().empty(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(allStarted(), 120000);
        const Timed next = s.get("/customers", "bulk");
        QCOMPARE(next.status, 200);
        QVERIFY2(next.seconds < 2.5, qPrintable(QStringLiteral("the store's next request took %1 s").arg(next.seconds)));
        for (const char *path : {"/health", "/organizations/me", "/bills?pageSize=20"})
            QCOMPARE(s.get(path, "shop").status, 200);
        for (const auto &reader : slow) {
            reader->takeSome();
            QCOMPARE(reader->status(), std::string("200"));
            QVERIFY(!reader->closed);
            QVERIFY(reader->received.size() < 1024 * 1024);
        }
    }
};

TESSALY_GUILESS_TEST(StoreIsolationTest)

#include "test_store_isolation.moc"
