#include "dev_backend/dev_backend.h"
#include "owner_backend.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using devbackend::DevControlRoute;
using devbackend::Json;

namespace {

// A connection that has sent a whole GET of path and waits for its reply.
int sentRequest(int port, const std::string &path)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n";
    (void)::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    return fd;
}

// Whether anything (a reply, or the connection's end) has come back on fd.
bool heardBack(int fd)
{
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;
}

httplib::Result setControls(OwnerBackend &b, const Json &controls, const std::string &token = {})
{
    httplib::Headers headers;
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    return b.client->Post("/dev/control", headers, controls.dump(), "application/json");
}

} // namespace

class DevControlRouteTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only a back-end started with its controls takes them: elsewhere the route does not exist,
    // whoever calls it, and nothing it asks for happens (no failing route, no theme changed).
    void theRouteIsThereOnlyWhenOpened_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("billsStatus");
        QTest::addColumn<QString>("theme");
        QTest::newRow("closed, no token") << false << QByteArray() << 404 << 200 << "modernBlue";
        QTest::newRow("closed, the owner's token") << false << QByteArray("shop") << 404 << 200 << "modernBlue";
        QTest::newRow("opened") << true << QByteArray() << 200 << 503 << "classic";
    }
    void theRouteIsThereOnlyWhenOpened()
    {
        QFETCH(bool, open);
        QFETCH(QByteArray, token);
        QFETCH(int, status);
        QFETCH(int, billsStatus);
        QFETCH(QString, theme);
        OwnerBackend b(devbackend::DemoStore::withDemoData(), open ? DevControlRoute::Open : DevControlRoute::Closed);
        const Json controls{{"failures", Json::array({{{"route", "GET /bills"}, {"status", 503}, {"repeat", true}}})},
                            {"invoiceTheme", {{"organizationId", "org_1"}, {"theme", "classic"}}}};
        const auto res = setControls(b, controls, token.toStdString());
        QVERIFY(res);
        QCOMPARE(res->status, status);
        QCOMPARE(b.get("/bills?pageSize=1")->status, billsStatus);
        const std::unique_lock storeLock = b.backend->lockStore("org_1");
        QCOMPARE(QString::fromStdString(b.backend->store().organizations["org_1"].record["invoiceTheme"].get<std::string>()),
                 theme);
    }

    // A latency is spent before a worker takes the request: with more requests held back than
    // the back-end has workers, a request of another route is answered meanwhile.
    void aLatencyHoldsNoWorker()
    {
        OwnerBackend b(devbackend::DemoStore::withDemoData(), DevControlRoute::Open);
        const Json slowHealth{{"latency", Json::array({{{"route", "GET /health"}, {"ms", 60000}}})}};
        QCOMPARE(setControls(b, slowHealth)->status, 200);
        std::vector<int> held;
        for (int i = 0; i < 48; ++i)
            held.push_back(sentRequest(b.backend->port(), "/health"));
        QVERIFY(std::none_of(held.begin(), held.end(), [](int fd) { return fd < 0; }));

        const auto bills = b.get("/bills?pageSize=1");
        QVERIFY(bills);
        QCOMPARE(bills->status, 200);
        QCOMPARE(std::count_if(held.begin(), held.end(), heardBack), 0);
        // Stopping closes the connections still held.
        b.backend->stop();
        QTRY_COMPARE(std::count_if(held.begin(), held.end(), heardBack), std::ptrdiff_t(held.size()));
        for (const int fd : held)
            close(fd);
    }

    // A body that is not wholly valid changes nothing.
    void anInvalidBodyChangesNothing()
    {
        OwnerBackend b(devbackend::DemoStore::withDemoData(), DevControlRoute::Open);
        const Json controls{{"failures", Json::array({{{"route", "GET /bills"}, {"status", 503}}})},
                            {"cuts", Json::array({{{"route", "GET /health"}, {"nth", 0}}})}};
        const auto res = setControls(b, controls);
        QCOMPARE(res->status, 422);
        QCOMPARE(b.get("/bills?pageSize=1")->status, 200);
    }
};

TESSALY_GUILESS_TEST(DevControlRouteTest)
#include "test_dev_control_route.moc"
