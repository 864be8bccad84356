#include "dev_backend/dev_backend.h"
#include "owner_backend.h"
#include "support/reply_json.h"
#include "support/test_main.h"

#include <httplib.h>
#include <zlib.h>

#include <QTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using devbackend::Json;

namespace {

std::string gzip(const std::string &text)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

httplib::Result postCompressed(OwnerBackend &b, const std::string &path, const std::string &body, const std::string &token)
{
    httplib::Headers headers{{"Content-Encoding", "gzip"}};
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    return b.client->Post(path.c_str(), headers, body, "application/json");
}

// A connection to port on 127.0.0.1, or -1.
int loopbackConnection(int port)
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
    return fd;
}

// A connection that sent the start of a request and then nothing.
int stalledConnection(int port)
{
    const int fd = loopbackConnection(port);
    if (fd < 0)
        return -1;
    const char head[] = "POST /bills HTTP/1.1\r\nHost: x\r\n";
    (void)::send(fd, head, sizeof head - 1, 0);
    return fd;
}

// A connection from source (an address of 127/8) that has sent a whole head announcing a body of
// 2,000 bytes, then the body's first byte.
int slowBody(int port, const std::string &source)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0
        || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    const std::string head = "POST /customers HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                             "Content-Length: 2000\r\n\r\n{";
    (void)::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    return fd;
}

// Whether the server closed fd (what it sent before is read and dropped).
bool closedByServer(int fd)
{
    char chunk[512];
    for (;;) {
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0)
            continue;
        return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
}

std::string codeFor(OwnerBackend &b, const std::string &email)
{
    const std::unique_lock accounts = b.backend->lockAccounts();
    return b.backend->store().oneTimeCodes.at(email).code;
}

httplib::Result verify(OwnerBackend &b, const std::string &email, const std::string &code)
{
    return b.client->Post("/auth/otp/verify", Json{{"email", email}, {"code", code}}.dump(), "application/json");
}

httplib::Result requestCode(OwnerBackend &b, const std::string &email)
{
    return b.client->Post("/auth/otp/request", Json{{"email", email}}.dump(), "application/json");
}

// The lines a back-end writes to its request log (and, when asked, its console), as the server's
// threads write them: each console line starts "console ", each request-log line "log ".
class WrittenLines {
public:
    WrittenLines(devbackend::DevBackend &backend, bool console)
    {
        backend.setRequestLog([lines = m_lines, guard = m_guard](const std::string &line) {
            std::lock_guard lock(*guard);
            lines->push_back("log " + line);
        });
        if (console) {
            backend.setLogger([lines = m_lines, guard = m_guard](const std::string &line) {
                std::lock_guard lock(*guard);
                lines->push_back("console " + line);
            });
        }
    }

    std::vector<std::string> lines() const
    {
        std::lock_guard lock(*m_guard);
        return *m_lines;
    }

private:
    std::shared_ptr<std::vector<std::string>> m_lines = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::mutex> m_guard = std::make_shared<std::mutex>();
};

// A six-digit code that is not code.
std::string wrongFor(const std::string &code)
{
    return code == "000000" ? "000001" : "000000";
}

} // namespace

class RequestLimitsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void compressedBodies_data()
    {
        QTest::addColumn<QByteArray>("body"); // sent as gzip
        QTest::addColumn<bool>("corrupt");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QByteArray bill = QByteArray::fromStdString(
            Json{{"items", {{{"productId", "prd_23"}, {"quantity", 1}}}}, {"taxMode", "WITH_GST"}}.dump());
        const QByteArray bomb(24 * 1024 * 1024, ' ');
        // Refused on the token alone: a corrupt stream would otherwise answer 400.
        QTest::newRow("no token, before decoding") << bill << true << QByteArray() << 401 << "Unauthorized";
        QTest::newRow("an unknown token") << bomb << false << QByteArray("nobody") << 401 << "Unauthorized";
        QTest::newRow("a bomb, signed in") << bomb << false << QByteArray("shop") << 413
                                           << "The request body can be at most 16 MB once decoded.";
        QTest::newRow("corrupt, signed in") << bill << true << QByteArray("shop") << 400
                                            << "The request body is not valid gzip.";
        QTest::newRow("a bill, signed in") << bill << false << QByteArray("shop") << 201 << "";
    }

    void compressedBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, corrupt);
        QFETCH(QByteArray, token);
        QFETCH(int, status);
        QFETCH(QString, message);
        OwnerBackend b;
        std::string sent = gzip(body.toStdString());
        if (corrupt)
            sent = sent.substr(0, 10) + "not a deflate stream";
        const auto res = postCompressed(b, "/bills", sent, token.toStdString());
        QVERIFY(res);
        QCOMPARE(res->status, status);
        if (!message.isEmpty())
            QCOMPARE(QString::fromStdString(replyMessage(res)), message);
    }

    // Judged on the head: the answer comes before a byte of the body was sent.
    void aBodyAboveTheCapIsRefusedUnread()
    {
        OwnerBackend b;
        const int fd = loopbackConnection(b.backend->port());
        QVERIFY(fd >= 0);
        const timeval wait{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        const std::string head = "POST /bills HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer shop\r\n"
                                 "Content-Type: application/json\r\nContent-Length: 17825792\r\n\r\n";
        QCOMPARE(::send(fd, head.data(), head.size(), 0), ssize_t(head.size()));
        std::string reply;
        char chunk[4096];
        for (ssize_t got; (got = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) {
            reply.append(chunk, std::size_t(got));
            if (reply.find("MB.\"}") != std::string::npos)
                break;
        }
        close(fd);
        QVERIFY2(reply.rfind("HTTP/1.1 413", 0) == 0, reply.c_str());
        QVERIFY2(reply.find(R"({"message":"The request body can be at most 16 MB."})") != std::string::npos, reply.c_str());
    }

    // Callers that drip their heads cost a socket each, never a worker: with 200 of them, from
    // the probe's own address, /health is answered every time. Past 64 connections from one
    // address the one that has waited longest for its head makes room, and none outlives the 5 s
    // a head may take.
    void slowClientsDoNotHoldUpOthers()
    {
        using namespace std::chrono_literals;
        OwnerBackend b;
        std::vector<int> slow;
        for (int i = 0; i < 200; ++i)
            slow.push_back(stalledConnection(b.backend->port()));
        httplib::Client probe("127.0.0.1", b.backend->port());
        probe.set_connection_timeout(10s);
        probe.set_read_timeout(10s);
        for (int round = 0; round < 5; ++round) {
            for (const int fd : slow)
                (void)::send(fd, "X", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            const auto res = probe.Get("/health");
            QVERIFY(res);
            QCOMPARE(res->status, 200);
        }
        const auto dropped = [&slow] { return std::count_if(slow.begin(), slow.end(), closedByServer); };
        QVERIFY2(dropped() >= 200 - 64, std::to_string(dropped()).c_str());
        QTRY_VERIFY_WITH_TIMEOUT(dropped() == 200, 20000);
        for (const int fd : slow)
            close(fd);
    }

    // Callers that send a whole head and then their body a byte at a time, from nine addresses,
    // 64 each: more than the server keeps open at once. While they keep it up (a byte each round,
    // and a new connection for every one closed), /health and a signed-in read from another
    // address are answered every time: the slowest bodies of the busiest addresses make room.
    void slowBodiesFromSeveralAddressesShutNoOneOut()
    {
        using namespace std::chrono_literals;
        constexpr int addresses = 9;
        constexpr int perAddress = 64;
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 4096));
        setrlimit(RLIMIT_NOFILE, &files);
        if (files.rlim_cur < 2 * addresses * perAddress + 256)
            QSKIP("The process may not open enough files for this many connections.");
        OwnerBackend b;
        const int port = b.backend->port();
        std::vector<std::pair<std::string, int>> slow;
        for (int a = 2; a < 2 + addresses; ++a) {
            const std::string source = "127.0.0." + std::to_string(a);
            for (int i = 0; i < perAddress; ++i)
                slow.emplace_back(source, slowBody(port, source));
        }
        httplib::Client probe("127.0.0.1", port);
        probe.set_connection_timeout(10s);
        probe.set_read_timeout(10s);
        int closed = 0;
        for (int round = 0; round < 5; ++round) {
            for (auto &[source, fd] : slow) {
                if (fd >= 0 && ::send(fd, " ", 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1 && !closedByServer(fd))
                    continue;
                ++closed;
                if (fd >= 0)
                    close(fd);
                fd = slowBody(port, source);
            }
            const auto health = probe.Get("/health");
            QVERIFY(health);
            QCOMPARE(health->status, 200);
            const auto read = probe.Get("/bills?pageSize=1", {{"Authorization", "Bearer shop"}});
            QVERIFY(read);
            QCOMPARE(read->status, 200);
        }
        QVERIFY2(closed >= addresses * perAddress - 512, std::to_string(closed).c_str());
        for (const auto &[source, fd] : slow) {
            if (fd >= 0)
                close(fd);
        }
    }

    // A body nested past the parser's limit is refused as any malformed body, by anyone, and
    // logged: no walk of it (the request log's masking, a route's checks) goes deeper.
    void deeplyNestedBodiesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QString>("message");
        const QString tooDeep = "Request body nests deeper than 64 levels";
        QTest::newRow("anyone, 100001 deep") << QByteArray("/auth/otp/request") << QByteArray() << 100001 << tooDeep;
        QTest::newRow("anyone, 65 deep") << QByteArray("/auth/otp/request") << QByteArray() << 65 << tooDeep;
        QTest::newRow("anyone, 64 deep") << QByteArray("/auth/otp/request") << QByteArray() << 64
                                         << "email is required";
        QTest::newRow("signed in, 100001 deep") << QByteArray("/customers") << QByteArray("shop") << 100001 << tooDeep;
    }

    void deeplyNestedBodiesAreRefused()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, token);
        QFETCH(int, depth);
        QFETCH(QString, message);
        OwnerBackend b;
        const WrittenLines written(*b.backend, false);
        const std::size_t lists = std::size_t(depth) - 1; // inside the object
        const std::string body = R"({"name":)" + std::string(lists, '[') + std::string(lists, ']') + R"(,"email":)"
                                 + std::string(lists, '[') + std::string(lists, ']') + "}";
        httplib::Headers headers;
        if (!token.isEmpty())
            headers.emplace("Authorization", "Bearer " + token.toStdString());
        const auto res = b.client->Post(path.constData(), headers, body, "application/json");
        QVERIFY(res);
        QCOMPARE(res->status, 400);
        QCOMPARE(QString::fromStdString(replyMessage(res)), message);
        QTRY_VERIFY([&] {
            const std::vector<std::string> lines = written.lines();
            return lines.size() == 1 && lines.front().find(path.toStdString()) != std::string::npos;
        }());
        QCOMPARE(b.client->Get("/health")->status, 200);
    }

    // Five wrong tries spend a code: the sixth is refused even with the right code.
    void theSixthTryAtACodeIsRefused()
    {
        OwnerBackend b;
        const std::string email = "owner@demo.tessaly.in";
        QCOMPARE(requestCode(b, email)->status, 200);
        const std::string code = codeFor(b, email);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(verify(b, email, wrongFor(code))->status, 400);
        const auto sixth = verify(b, email, code);
        QCOMPARE(sixth->status, 429);
        QCOMPARE(replyMessage(sixth), std::string("Too many wrong codes. Request a new code."));
        QVERIFY(sixth->has_header("Retry-After"));

        QCOMPARE(requestCode(b, email)->status, 200);
        QCOMPARE(verify(b, email, codeFor(b, email))->status, 200);
    }

    // Across fresh codes, an address gets ten wrong tries, then waits; others are not held up.
    void anAddressWaitsAfterTenWrongCodes()
    {
        OwnerBackend b;
        const auto frozen = b.backend->now();
        b.backend->setNow([frozen] { return frozen; });
        const std::string email = "owner@demo.tessaly.in";
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(requestCode(b, email)->status, 200);
            const std::string code = codeFor(b, email);
            for (int i = 0; i < 5; ++i)
                QCOMPARE(verify(b, email, wrongFor(code))->status, 400);
        }
        const auto asked = requestCode(b, email);
        QCOMPARE(asked->status, 429);
        QCOMPARE(replyMessage(asked), std::string("Too many wrong codes for this address. Try again in 15 minutes."));
        QCOMPARE(asked->get_header_value("Retry-After"), std::string("900"));
        QCOMPARE(verify(b, email, "123456")->status, 429);

        QCOMPARE(requestCode(b, "viewer@demo.tessaly.in")->status, 200);
        QCOMPARE(verify(b, "viewer@demo.tessaly.in", codeFor(b, "viewer@demo.tessaly.in"))->status, 200);
    }

    // A refresh token serves once: it answers with its successor, again only for a minute (for
    // requests that refreshed together), and none lives past 30 days.
    void refreshTokensRotate()
    {
        OwnerBackend b;
        auto now = std::make_shared<std::atomic<long long>>(b.backend->now().time_since_epoch().count());
        b.backend->setNow([now] { return devbackend::DemoStore::TimePoint(devbackend::DemoStore::TimePoint::duration(now->load())); });
        const auto advance = [now](std::chrono::system_clock::duration by) { *now += by.count(); };
        const auto refresh = [&b](const std::string &token) {
            return b.client->Post("/auth/refresh", Json{{"refreshToken", token}}.dump(), "application/json");
        };
        QCOMPARE(requestCode(b, "owner@demo.tessaly.in")->status, 200);
        const auto signedIn = verify(b, "owner@demo.tessaly.in", codeFor(b, "owner@demo.tessaly.in"));
        const std::string first = parsed(signedIn)["refreshToken"].get<std::string>();

        const auto once = refresh(first);
        QCOMPARE(once->status, 200);
        const std::string second = parsed(once)["refreshToken"].get<std::string>();
        QVERIFY(second != first);
        QVERIFY(parsed(once)["accessToken"].is_string());
        advance(std::chrono::seconds(30));
        const auto together = refresh(first);
        QCOMPARE(together->status, 200);
        QVERIFY(parsed(together)["refreshToken"] == second);
        advance(std::chrono::seconds(31));
        QCOMPARE(refresh(first)->status, 401);

        const auto third = refresh(second);
        QCOMPARE(third->status, 200);
        advance(std::chrono::hours(24 * 30) + std::chrono::seconds(1));
        QCOMPARE(refresh(parsed(third)["refreshToken"].get<std::string>())->status, 401);
    }

    // The request log keeps what was asked, never a code or a token that would sign someone in:
    // masked in a JSON body, wherever and however spelt; any other body, where nothing marks a
    // secret, is written as its size alone.
    void theRequestLogWritesNoSecret_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("secret");
        QTest::addColumn<QByteArray>("written"); // what the line shows of the body
        const QByteArray json = "application/json";
        const QByteArray leftOut = " bytes not written: not a JSON object or array]";
        QTest::newRow("sign-in code") << QByteArray("/auth/otp/verify") << json
                                      << QByteArray(R"({"email":"owner@demo.tessaly.in","code":"482913"})")
                                      << QByteArray("482913") << QByteArray("owner@demo.tessaly.in");
        QTest::newRow("one-time code named otp") << QByteArray("/auth/otp/verify") << json
                                                 << QByteArray(R"({"email":"owner@demo.tessaly.in","otp":"654321"})")
                                                 << QByteArray("654321") << QByteArray(R"(\"otp\":\"***\")");
        QTest::newRow("refresh token") << QByteArray("/auth/refresh") << json
                                       << QByteArray(R"({"refreshToken":"r-secret-7"})") << QByteArray("r-secret-7")
                                       << QByteArray(R"(\"refreshToken\":\"***\")");
        QTest::newRow("token spelt otherwise, in a list") << QByteArray("/auth/logout") << json
                                                          << QByteArray(R"([{"refresh_token":"r-secret-8"}])")
                                                          << QByteArray("r-secret-8") << QByteArray("***");
        QTest::newRow("JSON text, not an object") << QByteArray("/auth/refresh") << json
                                                  << QByteArray(R"("r-secret-9")") << QByteArray("r-secret-9")
                                                  << QByteArray("[12" + leftOut);
        QTest::newRow("a form") << QByteArray("/auth/otp/verify") << QByteArray("application/x-www-form-urlencoded")
                                << QByteArray("email=a%40b.in&code=482913") << QByteArray("482913")
                                << QByteArray("[26" + leftOut);
        const QByteArray deep = QByteArray(R"({"refreshToken":)") + QByteArray(70, '[') + R"("r-secret-10")"
                                + QByteArray(70, ']') + "}";
        QTest::newRow("nested too deep") << QByteArray("/auth/refresh") << json << deep << QByteArray("r-secret-10")
                                         << QByteArray("[" + QByteArray::number(deep.size()) + leftOut);
        QTest::newRow("a file") << QByteArray("/import/customers") << QByteArray("multipart/form-data; boundary=b")
                                << QByteArray("--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"c.csv\"\r\n\r\n"
                                              "Name,Phone\nAsha Rao,9876543210\r\n--b--\r\n")
                                << QByteArray("9876543210") << QByteArray(" bytes not written: a form's parts]");
    }
    void theRequestLogWritesNoSecret()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, secret);
        QFETCH(QByteArray, written);
        OwnerBackend b;
        const WrittenLines logged(*b.backend, false);
        QVERIFY(b.client->Post(path.constData(), body.toStdString(), contentType.constData()));
        QTRY_COMPARE(logged.lines().size(), std::size_t(1));
        const std::string line = logged.lines().front().substr(4);
        QVERIFY2(Json::parse(line, nullptr, false).is_object(), line.c_str());
        QVERIFY2(line.find(secret.toStdString()) == std::string::npos, line.c_str());
        QVERIFY2(line.find(written.toStdString()) != std::string::npos, line.c_str());
    }

    // Headers and query parameters that may carry a secret are masked by the same list as a
    // body's members, in the request log and on the console: a cookie, an API key, the bearer
    // token, an access token, a code, an OTP or a password in the query.
    void theRequestLogMasksHeadersAndQuery_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QByteArray>("secret");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("cookie") << QByteArray("Cookie") << QByteArray("session=c-secret-1") << QByteArray()
                                << QByteArray("c-secret-1") << QByteArray(R"("Cookie":"***")");
        QTest::newRow("API key") << QByteArray("X-Api-Key") << QByteArray("k-secret-2") << QByteArray()
                                 << QByteArray("k-secret-2") << QByteArray(R"("X-Api-Key":"***")");
        QTest::newRow("bearer token") << QByteArray("Authorization") << QByteArray("Bearer a-secret-3") << QByteArray()
                                      << QByteArray("a-secret-3") << QByteArray(R"("Authorization":"***")");
        QTest::newRow("access token in the query")
            << QByteArray("Accept") << QByteArray("*/*") << QByteArray("search=chai&access_token=q-secret-4")
            << QByteArray("q-secret-4") << QByteArray("search=chai&access_token=***");
        QTest::newRow("access token, percent-encoded name")
            << QByteArray("Accept") << QByteArray("*/*") << QByteArray("access%5Ftoken=q-secret-5&page=2")
            << QByteArray("q-secret-5") << QByteArray("access%5Ftoken=***&page=2");
        for (const char *name : {"token", "code", "otp", "password", "accessToken", "OTP_code"}) {
            QTest::addRow("%s in the query", name) << QByteArray("Accept") << QByteArray("*/*")
                                                   << QByteArray(name) + "=q-secret-6&search=chai" << QByteArray("q-secret-6")
                                                   << QByteArray(name) + "=***&search=chai";
        }
    }

    void theRequestLogMasksHeadersAndQuery()
    {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, query);
        QFETCH(QByteArray, secret);
        QFETCH(QByteArray, written);
        OwnerBackend b;
        const WrittenLines logged(*b.backend, true);
        const std::string path = "/health" + (query.isEmpty() ? std::string() : "?" + query.toStdString());
        QVERIFY(b.client->Get(path.c_str(), {{header.toStdString(), value.toStdString()}}));
        QTRY_COMPARE(logged.lines().size(), std::size_t(2));
        for (const std::string &line : logged.lines()) {
            QVERIFY2(line.find(secret.toStdString()) == std::string::npos, line.c_str());
            const bool requestLog = line.rfind("log ", 0) == 0;
            if (requestLog || !query.isEmpty())
                QVERIFY2(line.find(written.toStdString()) != std::string::npos, line.c_str());
        }
    }

    // A head a proxy in front could read otherwise than the back-end is refused as soon as it is
    // read, 400 with why, and the connection closed: not routed, and not left waiting for a body
    // that one of two lengths promises until the read deadline.
    void ambiguousHeadsAreRefusedAtOnce_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString notAHeader = "Each header line must be a name, a colon and a value.";
        QTest::newRow("a line without a colon")
            << QByteArray("GET /health HTTP/1.1\r\nHost: x\r\nX-No-Colon\r\n\r\n") << 400 << notAHeader;
        QTest::newRow("a folded line") << QByteArray("GET /health HTTP/1.1\r\nHost: x\r\n folded: y\r\n\r\n") << 400
                                       << notAHeader;
        QTest::newRow("a blank before the colon")
            << QByteArray("POST /auth/otp/request HTTP/1.1\r\nHost: x\r\nContent-Length : 2\r\n\r\n{}") << 400 << notAHeader;
        QTest::newRow("two different lengths")
            << QByteArray("POST /auth/otp/request HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                          "Content-Length: 2\r\nContent-Length: 40\r\n\r\n{}")
            << 400 << "The request has two different Content-Length headers.";
        QTest::newRow("a length that is no number")
            << QByteArray("POST /auth/otp/request HTTP/1.1\r\nHost: x\r\nContent-Length: 2x\r\n\r\n{}") << 400
            << "Content-Length must be a whole number of bytes.";
        // A CR that ends no line, a NUL or an escape: where a proxy in front ends the header, or
        // takes the rest for a header of its own ("Injected"), the back-end reads on.
        const QString control = "A request's line and headers can't hold control characters.";
        const auto head = [](const std::string &text) { return QByteArray::fromStdString(text); };
        QTest::newRow("a bare CR in a header's value")
            << head("GET /health HTTP/1.1\r\nHost: x\r\nX-A: a\rInjected: 1\r\n\r\n") << 400 << control;
        QTest::newRow("a NUL in a header's value")
            << head(std::string("GET /health HTTP/1.1\r\nHost: x\r\nX-A: a\0b\r\n\r\n", 43)) << 400 << control;
        QTest::newRow("an escape in a header's value")
            << head("GET /health HTTP/1.1\r\nHost: x\r\nX-A: \x1b[31mred\r\n\r\n") << 400 << control;
        QTest::newRow("a NUL in the request line")
            << head(std::string("GET /health\0 HTTP/1.1\r\nHost: x\r\n\r\n", 34)) << 400 << control;
        // Answered at once, not after the 5 s a head that never ends waits for its 408.
        QTest::newRow("lines ended by bare line feeds")
            << head("GET /health HTTP/1.1\nHost: x\n\n") << 400 << "Each line of a request's head must end with CR LF.";
        QTest::newRow("one line ended by a bare line feed")
            << head("GET /health HTTP/1.1\r\nHost: x\nX-A: b\r\n\r\n") << 400
            << "Each line of a request's head must end with CR LF.";
        QTest::newRow("a tab in a header's value") << head("GET /health HTTP/1.1\r\nHost: x\r\nX-A: a\tb\r\n\r\n")
                                                   << 200 << "";
        QTest::newRow("the same length twice")
            << QByteArray("GET /health HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nContent-Length: 0\r\n\r\n") << 200 << "";
        QTest::newRow("a well-formed head") << QByteArray("GET /health HTTP/1.1\r\nHost: x\r\n\r\n") << 200 << "";
    }

    void ambiguousHeadsAreRefusedAtOnce()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(QString, message);
        OwnerBackend b;
        const int fd = loopbackConnection(b.backend->port());
        QVERIFY(fd >= 0);
        QCOMPARE(::send(fd, request.constData(), std::size_t(request.size()), MSG_NOSIGNAL), ssize_t(request.size()));
        std::string reply;
        char chunk[1024];
        // Read until the reply's body is whole, however the server keeps the connection.
        for (ssize_t got; reply.find("}") == std::string::npos && (got = ::recv(fd, chunk, sizeof chunk, 0)) > 0;)
            reply.append(chunk, std::size_t(got));
        ::close(fd);
        QVERIFY2(reply.rfind("HTTP/1.1 " + std::to_string(status) + " ", 0) == 0, reply.c_str());
        const std::size_t body = reply.find("\r\n\r\n");
        QVERIFY(body != std::string::npos);
        if (!message.isEmpty())
            QCOMPARE(QString::fromStdString(Json::parse(reply.substr(body + 4))["message"].get<std::string>()), message);
    }
};

TESSALY_GUILESS_TEST(RequestLimitsTest)
#include "test_request_limits.moc"
