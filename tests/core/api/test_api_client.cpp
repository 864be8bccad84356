/*
 * Exercises ApiClient over real loopback connections, from headers and encoded targets to
 * redirects, timeouts and broken replies. init() gives each test a TestServer and an ApiClient
 * pointed at it; a typical test registers a handler, runs one operation through runTask, then
 * compares the outcome's value or error and the recorded request. ScriptedServer takes the place
 * of TestServer where the reply must be malformed, cut short or held back. Where a request has to
 * stay in flight, startTask begins it and a ServerGate blocks the handler, or a ManualClock moves
 * time forward. The clients share one network access manager, so its pool must be emptied before a
 * server is destroyed.
 */
#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/api/format_error.h"
#include "core/api/network_error.h"
#include "core/api/query_string.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/api/stale_record_error.h"
#include "core/api/type_error.h"
#include "core/api/url_encoding.h"
#include "core/common/user_error_text.h"

#include "support/manual_clock.h"
#include "support/refusing_port.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <zlib.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace {

// A handler that answers with status, an optional Content-Type and body.
TestServer::Handler clientReply(int status, const QByteArray &contentType, const QByteArray &body)
{
    // The bytes are copied into the lambda because the handler runs on a server thread after this
    // function and its arguments are gone.
    return [status, type = contentType.toStdString(), text = body.toStdString()](const httplib::Request &,
                                                                                  httplib::Response &res) {
        res.status = status;
        // set_content would add a Content-Type header, and the charset tests need replies that
        // have none. An empty type therefore sets the body directly.
        if (type.empty())
            res.body = text;
        else
            res.set_content(text, type);
    };
}

// One call of ApiClient by operation name, its outcome reduced to what the tests compare.
enum class Op { Get, GetList, GetText, GetBytes, Post, Patch, Delete, Multipart };

// Throws the result away, so a test learns whether the operation completed or which error it
// raised. The parameters are references and must outlive the task; in runTask(call(...)) the
// temporaries last to the end of the full expression, which is long enough.
QCoro::Task<> call(const ApiClient &api, Op op, const QString &path, const std::optional<QString> &token)
{
    // Built before any co_await: GCC 12 cannot keep literal temporaries across a suspension.
    const QString bearerToken = token.value_or(QString());
    const Json postBody = Json::object({{"name", "Chai"}});
    const Json patchBody = Json::object({{"reason", "typo"}});
    const QByteArray bytes("a,b\n");
    const QString fileName = QStringLiteral("items.csv");
    // Get and Post accept an optional token and pass it through, while the other operations take a
    // plain string and would receive an empty one if the token were missing.
    switch (op) {
    case Op::Get:
        co_await api.get(path, token);
        break;
    case Op::GetList:
        co_await api.getList(path, bearerToken);
        break;
    case Op::GetText:
        co_await api.getText(path, bearerToken);
        break;
    case Op::GetBytes:
        co_await api.getBytes(path, bearerToken);
        break;
    case Op::Post:
        co_await api.post(path, postBody, token);
        break;
    case Op::Patch:
        co_await api.patch(path, patchBody, bearerToken);
        break;
    case Op::Delete:
        co_await api.deleteRequest(path, bearerToken);
        break;
    case Op::Multipart:
        co_await api.postMultipart(path, bearerToken, bytes, fileName);
        break;
    }
}

// The head of the first request that reaches a plain TCP listener, which answers 200 with an
// empty body. Lets a test see header order on the wire, which the test server does not keep.
class RawHeadCapture : public QObject {
public:
    RawHeadCapture()
    {
        // No port is given, so the system picks a free one, which baseUrl() reads back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // A head can arrive in several pieces, so bytes are gathered until the blank line
                // that ends it.
                m_head += socket->readAll();
                if (m_head.contains("\r\n\r\n"))
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
            });
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // Header names in the order they were sent.
    QList<QByteArray> headerNames() const
    {
        QList<QByteArray> names;
        const QList<QByteArray> lines = m_head.left(m_head.indexOf("\r\n\r\n")).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            names.append(lines.at(i).left(lines.at(i).indexOf(':')));
        return names;
    }

private:
    QTcpServer m_server;
    // Bytes are only ever appended, so the first head stays at the front, where headerNames()
    // looks for it.
    QByteArray m_head;
};

// A plain TCP listener that answers each request head with the next of its scripted replies.
// A reply may hold back the end of its exchange (held) until the next request on the same
// connection, as a server still busy with the first request would, or close the connection
// once it is written.
class ScriptedServer : public QObject {
public:
    struct Reply {
        // Written as soon as a request head is complete.
        QByteArray now;
        // Written in front of the answer to the next request on the same connection; if no such
        // request comes, it is never sent.
        QByteArray held;
        // The connection is closed after `now`, so a reply that is still incomplete ends there
        // instead of leaving the client waiting for more.
        bool closes = false;
    };

    // The list must not be empty: constLast() is evaluated for each request, and the last reply is
    // repeated once the list has run out.
    explicit ScriptedServer(QList<Reply> replies)
        : m_replies(std::move(replies))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_connections;
                // Both buffers belong to one connection. The lambda keeps them alive through the
                // shared pointers after this handler has returned.
                auto head = std::make_shared<QByteArray>();
                auto held = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, this, [this, socket, head, held] {
                    *head += socket->readAll();
                    // One read can bring more than one head, so each complete head is answered in
                    // turn.
                    while (head->contains("\r\n\r\n")) {
                        // Drops the head and its blank line. A request body would stay in the
                        // buffer in front of the next head, so this server suits requests without
                        // one, such as the GETs sent to it here.
                        head->remove(0, head->indexOf("\r\n\r\n") + 4);
                        // m_served counts over all connections, so a client that reconnects gets
                        // the next reply in the list and not the first one again. With a list of
                        // three, a fifth request gets the third reply.
                        const Reply next = m_replies.value(m_served++, m_replies.constLast());
                        // exchange() hands out what the connection's previous reply held back and
                        // stores this reply's held part. If reply 1 is {A, B} and reply 2 is {C,
                        // nothing}, the second request on the connection receives B followed by C.
                        socket->write(std::exchange(*held, next.held) + next.now);
                        // disconnectFromHost() lets pending data go out before it closes, so the
                        // reply just written is not lost.
                        if (next.closes)
                            socket->disconnectFromHost();
                    }
                });
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    QList<Reply> m_replies;
    int m_served = 0;
    int m_connections = 0;
};

// `headers` must be empty or end with a line break, since Content-Length follows it directly. The
// length is that of `body` as passed, so a cut gzip body still arrives in a correct frame and can
// be recognised only by decoding it.
QByteArray httpReply(const QByteArray &statusLine, const QByteArray &headers, const QByteArray &body)
{
    return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size())
        + "\r\n\r\n" + body;
}

// A reply sent in chunks; the chunked body is given whole, as it goes on the wire.
QByteArray chunkedReply(const QByteArray &headers, const QByteArray &chunkedBody)
{
    // There is no Content-Length, so the final chunk, or its absence, tells the client whether the
    // body is complete.
    return "HTTP/1.1 200 OK\r\n" + headers + "Transfer-Encoding: chunked\r\n\r\n" + chunkedBody;
}

// The pieces as chunks, each with its size line, and the final chunk when asked.
QByteArray encodeChunks(const QList<QByteArray> &pieces, bool finalChunk)
{
    QByteArray body;
    // Chunk sizes are written in hexadecimal: a piece of 100 bytes is announced as 64.
    for (const QByteArray &piece : pieces)
        body += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    // Leaving out the zero chunk makes a body that stops before its end, as the "gzip chunks
    // without the last" row needs.
    if (finalChunk)
        body += "0\r\n\r\n";
    return body;
}

// data compressed by zlib: windowBits 15 + 16 makes gzip, 15 alone the zlib format of "deflate".
QByteArray zlibCompressed(const QByteArray &data, int windowBits)
{
    // Zeroed allocator fields make zlib use its default allocation functions.
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the output can reach with the settings of this stream,
    // so it has to follow deflateInit2. With that much room a single deflate call with Z_FINISH
    // completes, and no loop is needed.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    // The cast only satisfies zlib's non-const pointer type; deflate reads its input and does not
    // write to it.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the worst-case buffer down to the bytes that were written.
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray gzipped(const QByteArray &data)
{
    // MAX_WBITS is 15, so 31 is passed and the output gets a gzip header and trailer.
    return zlibCompressed(data, MAX_WBITS + 16);
}

// A list of two hundred products: long enough that any cut of it still inflates to some text.
QByteArray productListJson()
{
    QByteArray json = "[";
    for (int i = 0; i < 200; ++i)
        json += R"({"id":"p)" + QByteArray::number(i) + R"(","name":"Masala chai )" + QByteArray::number(i)
            + R"(","sellingPrice":)" + QByteArray::number(10 + i * 3.5) + "},";
    // Each record is written with a comma after it, and the last comma is replaced by the closing
    // bracket. The loop therefore needs no special case for the last record.
    json.back() = ']';
    return json;
}

} // namespace

// QTest::addColumn and QFETCH need Op to be a known metatype. The macro specialises a Qt template,
// so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Op)

class ApiClientTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;
    // Held by pointer so that clientDestroyedWhileInFlight can destroy the client in the middle of
    // a request.
    std::unique_ptr<ApiClient> m_api;

    // Dereferences m_api, so it must not be called once a test has reset the client.
    const ApiClient &api() const { return *m_api; }

private Q_SLOTS:
    void init()
    {
        // The server has to exist first, because the client is built with its base URL.
        m_server = std::make_unique<TestServer>();
        m_api = std::make_unique<ApiClient>(createResilientClient(), m_server->baseUrl());
    }
    void cleanup()
    {
        // Does nothing if the test has already destroyed the client itself.
        m_api.reset();
        // Idle pooled connections would hold the server's shutdown for its keep-alive time.
        sharedNetworkAccessManager().clearConnectionCache();
        m_server.reset();
    }

    // The message shown to the user is the back-end's text only when it sent one as text.
    void errorRepliesBecomeApiExceptions_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // Spelled out instead of calling ApiException::genericMessage(), so a change to the
        // wording shown to users fails here.
        const QString generic = QStringLiteral("Something went wrong. Please try again.");
        const QByteArray json = "application/json";
        QTest::newRow("400 with a text message") << 400 << json << QByteArray(R"({"message":"Invalid GSTIN"})")
                                                 << QStringLiteral("Invalid GSTIN");
        QTest::newRow("400 with a list message") << 400 << json
                                                 << QByteArray(R"({"message":["name must not be empty","price must be a number"]})")
                                                 << generic;
        QTest::newRow("502 with an html page") << 502 << QByteArray("text/html")
                                               << QByteArray("<html><body>Bad gateway</body></html>") << generic;
        QTest::newRow("500 with an empty body") << 500 << QByteArray() << QByteArray() << generic;
        // Success means 2xx alone. This 3xx reply names no new location and reaches the caller as
        // an error with the server's own message.
        QTest::newRow("300 is not success") << 300 << json << QByteArray(R"({"message":"Pick one"})")
                                            << QStringLiteral("Pick one");
        QTest::newRow("404 with a message") << 404 << json << QByteArray(R"({"message":"Bill not found"})")
                                            << QStringLiteral("Bill not found");
        // Byte E9 is é in ISO-8859-1 but not valid UTF-8 in this place, so the text comes out
        // right only if the charset parameter is respected.
        QTest::newRow("409 message in latin-1") << 409 << QByteArray("application/json; charset=iso-8859-1")
                                                << QByteArray("{\"message\":\"Caf\xE9 exists\"}")
                                                << QStringLiteral("Café exists");
        // Only a JSON string counts as a message. Null, a number or a list is not turned into text
        // but gives the generic message.
        QTest::newRow("422 message null") << 422 << json << QByteArray(R"({"message":null})") << generic;
        QTest::newRow("422 message a number") << 422 << json << QByteArray(R"({"message":42})") << generic;
        QTest::newRow("400 body a list") << 400 << json << QByteArray(R"(["Invalid"])") << generic;
        // C3 opens a two-byte UTF-8 sequence and 28 cannot continue it. The undecodable body costs
        // the message, while the error stays an ApiException with its status.
        QTest::newRow("400 message not valid utf-8") << 400 << json << QByteArray("{\"message\":\"\xC3\x28\"}")
                                                     << generic;
        QTest::newRow("503 plain text") << 503 << QByteArray("text/plain") << QByteArray("Service Unavailable")
                                        << generic;
    }
    void errorRepliesBecomeApiExceptions()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_server->on(QStringLiteral("GET"), QStringLiteral("/items"), clientReply(status, contentType, body));
        const auto outcome = runTask(api().get(QStringLiteral("/items")));
        QVERIFY(outcome.finished);
        // errorAs gives a null result when the error is of another type or absent; the check after
        // it then prints what did happen.
        const auto error = outcome.errorAs<ApiException>();
        QVERIFY2(error, qPrintable(outcome.errorText()));
        QCOMPARE(error->message(), message);
        QCOMPARE(error->statusCode(), status);
        QCOMPARE(m_server->requestCount(), 1); // nothing retried
    }

    // An edit goes with the version its record was read at; refused because the record changed
    // since, it raises StaleRecordError with the record as it now stands. A 409 without one is an
    // ordinary refusal.
    void aStaleEditCarriesTheCurrentRecord()
    {
        // The handler decides by If-Match alone. Only the quoted "7", the form of an entity tag,
        // is answered with the current record; any other value or none gets the plain 409.
        m_server->on(QStringLiteral("PATCH"), QStringLiteral("/customers/cus_5"), [](const httplib::Request &req, httplib::Response &res) {
            res.status = 409;
            if (req.get_header_value("If-Match") == "\"7\"")
                res.set_content(R"({"message":"Changed meanwhile","current":{"id":"cus_5","version":9}})", "application/json");
            else
                res.set_content(R"({"message":"Busy"})", "application/json");
        });
        // The last argument is the version the record was read at, which must arrive as If-Match
        // "7".
        const auto stale = runTask(api().patch(QStringLiteral("/customers/cus_5"), Json::object(), QStringLiteral("t"), 7));
        const auto error = stale.errorAs<StaleRecordError>();
        QVERIFY2(error, qPrintable(stale.errorText()));
        QCOMPARE(error->message(), QStringLiteral("Changed meanwhile"));
        QCOMPARE(error->statusCode(), 409);
        // The record comes from the reply: its version 9 is newer than the 7 the edit was based
        // on.
        QCOMPARE(error->current()["version"].get<int>(), 9);
        // Works on the stored error itself, so code that has not narrowed the error's type can
        // still get at the record.
        QVERIFY(currentRecordOfStaleEdit(stale.error)->value("id", "") == "cus_5");
        // Sent again as it stands it would meet the same record: no "Try again" is offered.
        QVERIFY(isRefusal(stale.error));
        // Each edit has a key of its own, for the network layer's own resend to be answered as it.
        const QByteArray firstKey = m_server->lastRequest().header("Idempotency-Key");
        QVERIFY(!firstKey.isEmpty());

        // Without a version no If-Match is sent, so the same handler answers with the 409 that
        // carries no record. The idempotency key does not depend on the version: it is still
        // there, and it differs from the first edit's.
        const auto plain = runTask(api().patch(QStringLiteral("/customers/cus_5"), Json::object(), QStringLiteral("t")));
        QVERIFY(!plain.errorAs<StaleRecordError>());
        QCOMPARE(plain.errorAs<ApiException>()->statusCode(), 409);
        QVERIFY(m_server->lastRequest().header("If-Match").isEmpty());
        QVERIFY(!m_server->lastRequest().header("Idempotency-Key").isEmpty());
        QVERIFY(m_server->lastRequest().header("Idempotency-Key") != firstKey);
    }

    // A 401 that asks for credentials must still reach the caller as a reply, so that the
    // sign-in layer can refresh the token.
    void unauthorisedWithChallengeIsAReply()
    {
        // The challenge header is what matters here. A network layer may try to meet it with
        // credentials of its own, yet the status and message have to arrive unchanged.
        m_server->on(QStringLiteral("GET"), QStringLiteral("/auth/me"), [](const httplib::Request &, httplib::Response &res) {
            res.status = 401;
            res.set_header("WWW-Authenticate", "Bearer");
            res.set_content(R"({"message":"Token expired"})", "application/json");
        });
        const auto outcome = runTask(api().get(QStringLiteral("/auth/me"), QStringLiteral("old")));
        const auto error = outcome.errorAs<ApiException>();
        QVERIFY2(error, qPrintable(outcome.errorText()));
        QCOMPARE(error->statusCode(), 401);
        QCOMPARE(error->message(), QStringLiteral("Token expired"));
    }

    // Every operation checks the status before it decodes anything.
    void everyOperationChecksTheStatus_data()
    {
        QTest::addColumn<Op>("op");
        QTest::newRow("get") << Op::Get;
        QTest::newRow("getList") << Op::GetList;
        QTest::newRow("getText") << Op::GetText;
        QTest::newRow("getBytes") << Op::GetBytes;
        QTest::newRow("post") << Op::Post;
        QTest::newRow("patch") << Op::Patch;
        QTest::newRow("delete") << Op::Delete;
        QTest::newRow("postMultipart") << Op::Multipart;
    }
    void everyOperationChecksTheStatus()
    {
        QFETCH(Op, op);
        // The fallback gives all eight operations the same 403. Its body is an object, which
        // getList would refuse as the wrong type and getBytes would return as a value, so an
        // operation that decoded first would not end in an ApiException.
        m_server->setFallback(clientReply(403, "application/json", R"({"message":"No access to billing"})"));
        const auto outcome = runTask(call(api(), op, QStringLiteral("/bills/b1"), QStringLiteral("tok")));
        const auto error = outcome.errorAs<ApiException>();
        QVERIFY2(error, qPrintable(outcome.errorText()));
        QCOMPARE(error->statusCode(), 403);
        QCOMPARE(error->message(), QStringLiteral("No access to billing"));
    }

    // An empty success body is an empty object or list, not a parse failure.
    void emptySuccessBodies_data()
    {
        // Both 204 and an empty 200 or 201 are covered, since the rule depends on the body being
        // empty and not on the status.
        QTest::addColumn<int>("status");
        QTest::addColumn<Op>("op");
        QTest::newRow("204 get") << 204 << Op::Get;
        QTest::newRow("204 post") << 204 << Op::Post;
        QTest::newRow("204 patch") << 204 << Op::Patch;
        QTest::newRow("204 getList") << 204 << Op::GetList;
        QTest::newRow("200 empty get") << 200 << Op::Get;
        QTest::newRow("200 empty post") << 200 << Op::Post;
        QTest::newRow("200 empty patch") << 200 << Op::Patch;
        QTest::newRow("200 empty getList") << 200 << Op::GetList;
        QTest::newRow("201 empty postMultipart") << 201 << Op::Multipart;
    }
    void emptySuccessBodies()
    {
        QFETCH(int, status);
        QFETCH(Op, op);
        m_server->setFallback(clientReply(status, QByteArray(), QByteArray()));
        const QString path = QStringLiteral("/items");
        const QString token = QStringLiteral("tok");
        TaskOutcome<Json> outcome;
        // The operations are called directly because call() discards the value that is compared
        // below.
        switch (op) {
        case Op::Get: outcome = runTask(api().get(path)); break;
        case Op::Post: outcome = runTask(api().post(path, Json::object())); break;
        case Op::Patch: outcome = runTask(api().patch(path, Json::object(), token)); break;
        case Op::GetList: outcome = runTask(api().getList(path, token)); break;
        // Of the operations listed in the data, only Op::Multipart gets here.
        default: outcome = runTask(api().postMultipart(path, token, "x", QStringLiteral("x.png"))); break;
        }
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        QVERIFY(outcome.value);
        // Only getList turns an empty body into a list; the others give an object, so callers can
        // look up keys without a special case.
        QCOMPARE(serializeJson(*outcome.value), QByteArray(op == Op::GetList ? "[]" : "{}"));
    }

    // A 2xx body of the wrong shape is the caller's format or type error, never ApiException.
    void wrongShapedSuccessBodies_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QByteArray>("body");
        // Text that cannot be decoded or parsed is a format error. Valid JSON of another kind than
        // the operation returns is a type error.
        QTest::addColumn<bool>("formatError"); // else a type error
        QTest::newRow("array to get") << Op::Get << QByteArray(R"([{"id":"1"}])") << false;
        QTest::newRow("number to post") << Op::Post << QByteArray("42") << false;
        // A literal null is a value of the wrong type, unlike an empty body, which counts as an
        // empty object.
        QTest::newRow("null to get") << Op::Get << QByteArray("null") << false;
        QTest::newRow("object to getList") << Op::GetList << QByteArray(R"({"items":[]})") << false;
        QTest::newRow("html to get") << Op::Get << QByteArray("<html></html>") << true;
        QTest::newRow("truncated json to getList") << Op::GetList << QByteArray(R"([{"id":)") << true;
        QTest::newRow("bad utf-8 to patch") << Op::Patch << QByteArray("{\"name\":\"\xFF\"}") << true;
        // The object and 256 arrays inside it make 257 levels. The text is well-formed JSON, so
        // the format error can come only from a limit on nesting, which keeps a hostile or broken
        // reply from exhausting the stack.
        QTest::newRow("nested 257 deep to get") << Op::Get << QByteArray("{\"a\":" + QByteArray(256, '[') + QByteArray(256, ']') + "}")
                                                 << true;
    }
    void wrongShapedSuccessBodies()
    {
        QFETCH(Op, op);
        QFETCH(QByteArray, body);
        QFETCH(bool, formatError);
        m_server->setFallback(clientReply(200, "application/json", body));
        const auto outcome = runTask(call(api(), op, QStringLiteral("/items"), QStringLiteral("tok")));
        QVERIFY(outcome.failed());
        QVERIFY(!outcome.errorAs<ApiException>());
        if (formatError)
            QVERIFY2(outcome.errorAs<FormatError>(), qPrintable(outcome.errorText()));
        else
            QVERIFY2(outcome.errorAs<TypeError>(), qPrintable(outcome.errorText()));
    }

    // Decoded objects keep the back-end's key order and integer/decimal distinction.
    void successBodiesAreDecoded()
    {
        m_server->onJson(QStringLiteral("GET"), QStringLiteral("/items"), 200,
                         R"({"zeta":"₹ 5","alpha":12,"rate":18.0})");
        const auto outcome = runTask(api().get(QStringLiteral("/items")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        const Json &value = *outcome.value;
        // The first key must be the first one sent. A container that sorts its keys would give
        // "alpha" here.
        QCOMPARE(QString::fromStdString(value.begin().key()), QStringLiteral("zeta"));
        QCOMPARE(jsonString(value, "zeta"), QStringLiteral("₹ 5"));
        // 12 stays an integer, and 18.0 stays a decimal although its value is whole.
        QVERIFY(value["alpha"].is_number_integer());
        QVERIFY(value["rate"].is_number_float());

        m_server->onJson(QStringLiteral("GET"), QStringLiteral("/units"), 200, R"([{"id":"u1"},{"id":"u2"}])");
        const auto list = runTask(api().getList(QStringLiteral("/units"), QStringLiteral("tok")));
        QVERIFY2(!list.failed(), qPrintable(list.errorText()));
        QCOMPARE(list.value->size(), size_t(2));
    }

    // delete ignores whatever a 2xx reply carries.
    void deleteIgnoresTheBody_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("200 html") << 200 << QByteArray("<html>deleted</html>");
        QTest::newRow("200 object") << 200 << QByteArray(R"({"deleted":true})");
        // FF and FE never occur in UTF-8, so a delete that tried to decode the reply would fail on
        // this row.
        QTest::newRow("200 bad utf-8") << 200 << QByteArray("\xFF\xFE");
        QTest::newRow("204") << 204 << QByteArray();
    }
    void deleteIgnoresTheBody()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_server->setFallback(clientReply(status, "application/json", body));
        const auto outcome = runTask(api().deleteRequest(QStringLiteral("/bills/b1?reason=dup"), QStringLiteral("tok")));
        QVERIFY(outcome.finished);
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        QCOMPARE(m_server->lastRequest().method, QStringLiteral("DELETE"));
        // A delete passes its details in the query, as with reason=dup here, and sends no body.
        QVERIFY(m_server->lastRequest().body.isEmpty());
    }

    // The standard headers: the platform always, the JSON type only with a body, the bearer only
    // with a token; and the codings the client undoes itself.
    void requestHeaders_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<bool>("withToken");
        // Only get and post have rows without a token, since they are the operations that accept a
        // missing one.
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("hasBody");
        QTest::newRow("get without token") << Op::Get << false << QStringLiteral("GET") << false;
        QTest::newRow("get with token") << Op::Get << true << QStringLiteral("GET") << false;
        QTest::newRow("post without token") << Op::Post << false << QStringLiteral("POST") << true;
        QTest::newRow("post with token") << Op::Post << true << QStringLiteral("POST") << true;
        QTest::newRow("patch") << Op::Patch << true << QStringLiteral("PATCH") << true;
        QTest::newRow("delete") << Op::Delete << true << QStringLiteral("DELETE") << false;
        QTest::newRow("getList") << Op::GetList << true << QStringLiteral("GET") << false;
        QTest::newRow("getText") << Op::GetText << true << QStringLiteral("GET") << false;
        QTest::newRow("getBytes") << Op::GetBytes << true << QStringLiteral("GET") << false;
    }
    void requestHeaders()
    {
        QFETCH(Op, op);
        QFETCH(bool, withToken);
        QFETCH(QString, method);
        QFETCH(bool, hasBody);
        // getList fails on an object, so it is given an empty list; the other operations in the
        // data accept "{}".
        m_server->setFallback(clientReply(200, "application/json", op == Op::GetList ? "[]" : "{}"));
        const std::optional<QString> token = withToken ? std::optional(QStringLiteral("t0k.en")) : std::nullopt;
        const auto outcome = runTask(call(api(), op, QStringLiteral("/organizations/me"), token));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));

        const RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, QStringLiteral("/organizations/me"));
        QCOMPARE(request.header("X-Client-Platform"), QByteArray("DESKTOP"));
        QCOMPARE(request.hasHeader("Content-Type"), hasBody);
        if (hasBody) {
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
            // The type header must come with a real JSON object, not with an empty body.
            QVERIFY(request.body.startsWith('{'));
        }
        QCOMPARE(request.hasHeader("Authorization"), withToken);
        if (withToken)
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer t0k.en"));
        // No cookie may go out, even though the clients share one network access manager.
        QVERIFY(!request.hasHeader("Cookie"));
        // Once Accept-Encoding is set by hand, Qt no longer decompresses replies itself. A coding
        // added to this list therefore needs a decoder in the client; encodedBodiesAreDecoded
        // covers these two.
        QCOMPARE(request.header("Accept-Encoding"), QByteArray("gzip, deflate"));
    }

    // Bodies are the JSON text of the value in UTF-8, keys in the order given.
    void postBodyIsUtf8JsonText()
    {
        m_server->onJson(QStringLiteral("POST"), QStringLiteral("/customers"), 201, R"({"id":"c1"})");
        Json body = Json::object();
        body["name"] = toJson(QStringLiteral("Ramesh Café"));
        body["openingBalance"] = 1250.5;
        body["note"] = toJson(QStringLiteral("₹ due"));
        const auto outcome = runTask(api().post(QStringLiteral("/customers"), body, QStringLiteral("tok")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        QCOMPARE(jsonString(*outcome.value, "id"), QStringLiteral("c1"));
        QCOMPARE(m_server->lastRequest().body,
                 QStringLiteral(R"({"name":"Ramesh Café","openingBalance":1250.5,"note":"₹ due"})").toUtf8());
    }

    // A non-finite amount must never reach the back-end as null.
    void nonFiniteBodyIsRefusedBeforeSending()
    {
        // JSON has no form for NaN, and a serializer that writes null instead would turn a wrong
        // amount into a missing one. The body has to be checked before any traffic, hence the
        // request count of 0 below.
        Json body = Json::object({{"amount", std::numeric_limits<double>::quiet_NaN()}});
        const auto outcome = runTask(api().post(QStringLiteral("/payments-in"), body, QStringLiteral("tok")));
        QVERIFY2(outcome.errorAs<FormatError>(), qPrintable(outcome.errorText()));
        QCOMPARE(m_server->requestCount(), 0);
    }

    // The headers go on the wire in the documented order.
    void headerOrderOnTheWire()
    {
        RawHeadCapture capture;
        // This client talks to the capture and not to the fixture's server. The capture is
        // declared first, so it outlives the client.
        const ApiClient api(createResilientClient(), capture.baseUrl());
        const auto outcome = runTask(api.post(QStringLiteral("/bills"), Json::object(), QStringLiteral("tok")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        const QList<QByteArray> names = capture.headerNames();
        // indexOf compares exact bytes, so the spelling of each name on the wire matters too.
        const qsizetype platform = names.indexOf("X-Client-Platform");
        const qsizetype contentType = names.indexOf("Content-Type");
        const qsizetype authorization = names.indexOf("Authorization");
        // A header that is absent has index -1. As the first index must be at least 0 and each
        // later one greater than the one before, this also proves that all three headers were
        // sent.
        QVERIFY2(platform >= 0 && contentType > platform && authorization > contentType,
                 names.join(", ").constData());
    }

    // Uploads: text fields in order, then the file part; only the bearer header of ours.
    void multipartForm_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("contentType");
        // The extension is matched without regard to case, while the file name itself must arrive
        // as "LOGO.PNG".
        QTest::newRow("PNG in capitals") << QStringLiteral("LOGO.PNG") << QByteArray("image/png");
        QTest::newRow("xlsx") << QStringLiteral("products.xlsx") << QByteArray("application/octet-stream");
        QTest::newRow("csv") << QStringLiteral("customers.Csv") << QByteArray("text/csv");
    }
    void multipartForm()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, contentType);
        m_server->onJson(QStringLiteral("POST"), QStringLiteral("/import/products"), 200, R"({"created":2})");
        // The length is passed because the data contains a zero byte, where a plain C string would
        // end. The upload has to carry the bytes after it as well.
        const QByteArray bytes("\x89PNG\r\n\x1A\n\x00\x01binary", 16);
        const auto outcome = runTask(api().postMultipart(QStringLiteral("/import/products"), QStringLiteral("tok"),
                                                         bytes, fileName,
                                                         {{QStringLiteral("mapping"), QStringLiteral(R"({"0":"name"})")},
                                                          {QStringLiteral("note"), QStringLiteral("₹ rates")}}));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        QCOMPARE(jsonInt(*outcome.value, "created"), qint64(2));

        const RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.method, QStringLiteral("POST"));
        // Uploads leave out the platform header that the JSON operations send.
        QVERIFY(!request.hasHeader("X-Client-Platform"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok"));
        // The test does not know the boundary in advance, so only the text in front of it is
        // compared.
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));

        // Two text fields and the file make three parts, with the file last. The fields must keep
        // the order in which they were passed.
        QCOMPARE(request.parts.size(), 3);
        const RecordedRequest::Part &mapping = request.parts.at(0);
        QCOMPARE(mapping.name, QStringLiteral("mapping"));
        // A part without a file name is an ordinary form field; only the last part may have one.
        QVERIFY(mapping.fileName.isEmpty());
        QCOMPARE(mapping.content, QByteArray(R"({"0":"name"})"));
        const RecordedRequest::Part &note = request.parts.at(1);
        QCOMPARE(note.name, QStringLiteral("note"));
        QCOMPARE(note.content, QStringLiteral("₹ rates").toUtf8());
        // The upload is sent under the fixed field name "file", whatever the file itself is
        // called.
        const RecordedRequest::Part &file = request.parts.at(2);
        QCOMPARE(file.name, QStringLiteral("file"));
        QCOMPARE(file.fileName, fileName);
        QCOMPARE(file.contentType, contentType);
        QCOMPARE(file.content, bytes);
    }

    void contentTypeByExtension_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("png") << QStringLiteral("a.png") << QByteArray("image/png");
        QTest::newRow("jpg") << QStringLiteral("a.JPG") << QByteArray("image/jpeg");
        // The text after the last dot decides, so "shop.logo.jpeg" is a JPEG although its name has
        // another dot.
        QTest::newRow("jpeg") << QStringLiteral("shop.logo.jpeg") << QByteArray("image/jpeg");
        QTest::newRow("webp") << QStringLiteral("a.webp") << QByteArray("image/webp");
        QTest::newRow("csv") << QStringLiteral("a.csv") << QByteArray("text/csv");
        QTest::newRow("xls") << QStringLiteral("a.xls") << QByteArray("application/octet-stream");
        QTest::newRow("backup") << QStringLiteral("store.ksbak") << QByteArray("application/octet-stream");
        // A name without a dot is taken as its own extension: "png" gives image/png, while
        // "README" matches nothing and gets the general binary type.
        QTest::newRow("no extension") << QStringLiteral("png") << QByteArray("image/png");
        QTest::newRow("no extension, other name") << QStringLiteral("README") << QByteArray("application/octet-stream");
        QTest::newRow("last extension counts") << QStringLiteral("a.png.csv") << QByteArray("text/csv");
        // After the trailing dot nothing is left, so the extension is empty. The earlier ".png" is
        // not used instead.
        QTest::newRow("trailing dot") << QStringLiteral("a.png.") << QByteArray("application/octet-stream");
    }
    void contentTypeByExtension()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, contentType);
        // The function is static, so these rows need neither a client instance nor a request.
        QCOMPARE(ApiClient::guessContentType(fileName), contentType);
    }

    // A file name with quotes or line breaks must not break out of its header parameter.
    void multipartFileNameIsEscaped()
    {
        m_server->onJson(QStringLiteral("POST"), QStringLiteral("/organizations/logo"), 200, "{}");
        const auto outcome = runTask(api().postMultipart(QStringLiteral("/organizations/logo"), QStringLiteral("tok"),
                                                         "x", QStringLiteral("my \"best\"\r\nlogo.png")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        const RecordedRequest request = m_server->lastRequest();
        QCOMPARE(request.parts.size(), 1);
        // A quote becomes %22, a carriage return %0D and a line feed %0A, while the spaces stay. A
        // raw quote would end the file name parameter, and a raw line break would start a new
        // header line in the part.
        QCOMPARE(request.parts.at(0).fileName, QStringLiteral("my %22best%22%0D%0Alogo.png"));
    }

    // Callers' encoded queries and path segments reach the server byte for byte.
    void encodedTargetsReachTheServerUnchanged_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("target");
        // Builds the path the way a caller does, so these rows test QueryString together with the
        // client's handling of its result.
        const auto search = [](const QString &text) {
            return QueryString().add(QStringLiteral("q"), text).appendTo(QStringLiteral("/search"));
        };
        // A space in a query value becomes "+", whereas in a path segment it becomes %20, as the
        // barcode row shows.
        QTest::newRow("space as plus") << search(QStringLiteral("tea cup")) << QByteArray("/search?q=tea+cup");
        QTest::newRow("rupee") << search(QStringLiteral("₹")) << QByteArray("/search?q=%E2%82%B9");
        QTest::newRow("unreserved") << search(QStringLiteral("~._-")) << QByteArray("/search?q=~._-");
        QTest::newRow("space only") << search(QStringLiteral(" ")) << QByteArray("/search?q=+");
        // A literal plus needs %2B, because a bare one would be read as a space. An unescaped "&"
        // or "=" would break the value into further parameters.
        QTest::newRow("plus and ampersand") << search(QStringLiteral("a+b&c=d"))
                                            << QByteArray("/search?q=a%2Bb%26c%3Dd");
        QTest::newRow("report period") << QueryString()
                                              .add(QStringLiteral("from"), QStringLiteral("2026-03-31T18:30:00.000Z"))
                                              .add(QStringLiteral("to"), QStringLiteral("2026-04-30T18:29:59.999Z"))
                                              .appendTo(QStringLiteral("/reports/gstr1"))
                                       << QByteArray("/reports/gstr1?from=2026-03-31T18%3A30%3A00.000Z"
                                                     "&to=2026-04-30T18%3A29%3A59.999Z");
        // %2F keeps the slash inside one path segment, and %3F keeps the question mark from
        // starting a query.
        QTest::newRow("barcode path segment")
            << QStringLiteral("/products/by-barcode/") + encodePathSegment(QStringLiteral("AB/12 3?"))
            << QByteArray("/products/by-barcode/AB%2F12%203%3F");
    }
    void encodedTargetsReachTheServerUnchanged()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, target);
        m_server->setFallback(clientReply(200, "application/json", "{}"));
        const auto outcome = runTask(api().get(path));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        // The raw target is compared, so any rewriting on the way, such as %2F turned back into a
        // slash, would show up here.
        QCOMPARE(m_server->lastRequest().target, target);
    }

    // Reply text is read in the charset its content type names, with the documented defaults.
    void replyCharsets_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text"); // a null string: decoding must fail
        QTest::newRow("json without charset is utf-8") << QByteArray("application/json") << QByteArray("\"\xE2\x82\xB9\"")
                                                       << QStringLiteral("\"₹\"");
        // Read as Latin-1, the three UTF-8 bytes of ₹ become three characters: E2 is â, 82 a
        // control character and B9 a superscript one.
        QTest::newRow("csv without charset is latin-1") << QByteArray("text/csv") << QByteArray("Caf\xE9,\xE2\x82\xB9")
                                                        << QStringLiteral("Café,â\u0082¹");
        QTest::newRow("no content type is latin-1") << QByteArray() << QByteArray("\xE9") << QStringLiteral("é");
        QTest::newRow("utf-8 named") << QByteArray("text/csv; charset=utf-8") << QByteArray("\xE2\x82\xB9")
                                     << QStringLiteral("₹");
        QTest::newRow("quoted charset, any case") << QByteArray("text/csv;Charset=\"UTF-8\"") << QByteArray("\xE2\x82\xB9")
                                                  << QStringLiteral("₹");
        // EF BB BF decodes to U+FEFF, which stays at the start of the text and is left to the
        // caller.
        QTest::newRow("utf-8 byte-order mark kept") << QByteArray("text/csv; charset=utf-8")
                                                    << QByteArray("\xEF\xBB\xBFName") << QStringLiteral("\uFEFFName");
        // Byte 80 is the euro sign in windows-1252 and a control character in Latin-1, so this
        // fails if the two are treated as the same charset.
        QTest::newRow("windows-1252 named") << QByteArray("text/plain; charset=windows-1252") << QByteArray("\x80")
                                            << QStringLiteral("€");
        // Latin-1 gives each of the 256 byte values a character, so decoding with this fallback
        // cannot fail.
        QTest::newRow("unknown charset is latin-1") << QByteArray("text/plain; charset=x-no-such")
                                                    << QByteArray("\xE9") << QStringLiteral("é");
        // A converter picked by this name would give different text on different machines, so the
        // name is handled like an unknown charset.
        QTest::newRow("the machine's locale is not a charset") << QByteArray("text/plain; charset=locale")
                                                               << QByteArray("\xE9") << QStringLiteral("é");
        // C3 needs a continuation byte and "(" is none. Malformed text is refused as a whole and
        // not patched with replacement characters.
        QTest::newRow("malformed utf-8 rejected") << QByteArray("text/csv; charset=utf-8") << QByteArray("ok\xC3(")
                                                  << QString();
        QTest::newRow("malformed json utf-8 rejected") << QByteArray("application/json") << QByteArray("\"\xFF\"")
                                                       << QString();
        // E9 lies above 7F, so it is not ASCII. A charset that is known and named is applied
        // strictly, with no falling back to Latin-1.
        QTest::newRow("ascii with a high byte rejected") << QByteArray("text/plain; charset=us-ascii")
                                                         << QByteArray("a\xE9") << QString();
    }
    void replyCharsets()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_server->setFallback(clientReply(200, contentType, body));
        const auto outcome = runTask(api().getText(QStringLiteral("/reports/sales/export.csv"), QStringLiteral("tok")));
        QVERIFY(outcome.finished);
        // Tests for null and not for empty, since an empty text could be a correct result.
        if (text.isNull()) {
            QVERIFY2(outcome.errorAs<FormatError>(), qPrintable(outcome.errorText()));
        } else {
            QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
            QCOMPARE(*outcome.value, text);
        }
    }

    // JSON bodies in a declared non-UTF-8 charset are decoded before parsing.
    void jsonInANamedCharset()
    {
        // The byte E9 in front of the closing quote is not valid UTF-8, so handing the raw bytes
        // to the JSON parser would fail.
        m_server->setFallback(clientReply(200, "application/json; charset=iso-8859-1", "{\"name\":\"Caf\xE9\"}"));
        const auto outcome = runTask(api().get(QStringLiteral("/items")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        QCOMPARE(jsonString(*outcome.value, "name"), QStringLiteral("Café"));
    }

    // Bytes are handed back exactly, whatever their content type claims.
    void bytesAreUntouched()
    {
        // All 256 byte values occur, including some that UTF-8 never uses. Although the content
        // type claims UTF-8 text, any attempt to decode would fail or change the data.
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes.append(char(i));
        m_server->setFallback(clientReply(200, "text/plain; charset=utf-8", bytes));
        const auto outcome = runTask(api().getBytes(QStringLiteral("/reports/sales/export.xlsx"), QStringLiteral("tok")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, bytes);
    }

    // GET follows up to five redirects; a sixth fails as a transport error.
    void getFollowsAtMostFiveRedirects_data()
    {
        QTest::addColumn<int>("redirects");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("one") << 1 << true;
        QTest::newRow("five") << 5 << true;
        QTest::newRow("six") << 6 << false;
    }
    void getFollowsAtMostFiveRedirects()
    {
        QFETCH(int, redirects);
        QFETCH(bool, succeeds);
        // /hop/n redirects to /hop/n+1 until n reaches `redirects`, which answers with its own
        // number. For five redirects, hops 0 to 4 redirect and hop 5 answers {"hop":5}.
        m_server->setFallback([redirects](const httplib::Request &req, httplib::Response &res) {
            const int hop = std::stoi(req.path.substr(std::string("/hop/").size()));
            if (hop < redirects) {
                // Alternates 302 for even hops and 307 for odd ones, so that both kinds are
                // followed within one chain.
                res.status = hop % 2 ? 307 : 302;
                res.set_header("Location", "/hop/" + std::to_string(hop + 1));
            } else {
                res.set_content(R"({"hop":)" + std::to_string(hop) + "}", "application/json");
            }
        });
        const auto outcome = runTask(api().get(QStringLiteral("/hop/0"), QStringLiteral("tok")));
        if (succeeds) {
            QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
            QCOMPARE(jsonInt(*outcome.value, "hop"), qint64(redirects));
            // The chain stays on one origin, so the token must still be there on the last hop;
            // compare crossOriginRedirectDropsTheToken.
            QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer tok"));
        } else {
            const auto error = outcome.errorAs<NetworkError>();
            QVERIFY2(error, qPrintable(outcome.errorText()));
            QCOMPARE(error->code(), QNetworkReply::TooManyRedirectsError);
            // The first request and five followed redirects make six. Hop 5 then answers with the
            // sixth redirect, which is not followed.
            QCOMPARE(m_server->requestCount(), 6);
        }
    }

    // Only GET is redirected; a redirected POST is an error reply, never re-sent as a GET.
    void postIsNotRedirected()
    {
        m_server->setFallback([](const httplib::Request &, httplib::Response &res) {
            res.status = 302;
            res.set_header("Location", "/elsewhere");
        });
        const auto outcome = runTask(api().post(QStringLiteral("/bills"), Json::object(), QStringLiteral("tok")));
        const auto error = outcome.errorAs<ApiException>();
        QVERIFY2(error, qPrintable(outcome.errorText()));
        QCOMPARE(error->statusCode(), 302);
        // The fallback would also have answered /elsewhere, so a count of 1 shows that it was not
        // asked for.
        QCOMPARE(m_server->requestCount(), 1);
    }

    // A download redirected to another host must not carry the back-end's bearer token there.
    void crossOriginRedirectDropsTheToken()
    {
        // The second server listens on another port, and that alone makes it a different origin.
        TestServer downloads;
        downloads.setFallback(clientReply(200, "application/octet-stream", "xlsx-bytes"));
        const std::string target = (downloads.baseUrl() + QStringLiteral("/signed/file.xlsx")).toStdString();
        m_server->setFallback([target](const httplib::Request &, httplib::Response &res) {
            res.status = 302;
            res.set_header("Location", target);
        });
        const auto outcome = runTask(api().getBytes(QStringLiteral("/reports/sales/export.xlsx"), QStringLiteral("tok")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, QByteArray("xlsx-bytes"));
        // The token has to reach the back-end first; without this check a client that never sent
        // one would pass the next line.
        QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer tok"));
        QVERIFY(!downloads.lastRequest().hasHeader("Authorization"));
        // Only the token is withheld from the other origin; the platform header still follows the
        // redirect.
        QCOMPARE(downloads.lastRequest().header("X-Client-Platform"), QByteArray("DESKTOP"));
        // `downloads` is destroyed when this function returns, before cleanup() runs, so the idle
        // connections to it have to be dropped here.
        sharedNetworkAccessManager().clearConnectionCache();
    }

    // No reply at all is a NetworkError with the transport's text, never an ApiException.
    void refusedConnectionIsANetworkError()
    {
        const RefusingPort refusing;
        // The client is pointed at a port that turns connections away, so the request ends before
        // there is a status that an ApiException could carry.
        const ApiClient api(createResilientClient(), QStringLiteral("http://127.0.0.1:%1").arg(refusing.port()));
        const auto outcome = runTask(api.get(QStringLiteral("/health")));
        const auto error = outcome.errorAs<NetworkError>();
        QVERIFY2(error, qPrintable(outcome.errorText()));
        QCOMPARE(error->code(), QNetworkReply::ConnectionRefusedError);
        QCOMPARE(error->message(), QStringLiteral("Connection refused"));
    }

    // A screen closed mid-request destroys its client: the request must still end cleanly,
    // touching nothing that is gone (run under AddressSanitizer).
    void clientDestroyedWhileInFlight()
    {
        // The handler blocks in wait() until the gate is opened. A waiting() of 1 tells the test
        // that the request has reached the server and is really in flight.
        ServerGate gate;
        m_server->on(QStringLiteral("GET"), QStringLiteral("/slow"), [&gate](const httplib::Request &, httplib::Response &res) {
            gate.wait();
            res.set_content(R"({"ok":true})", "application/json");
        });
        // startTask returns while the coroutine is still suspended, so the test can go on and act
        // on the client meanwhile.
        auto outcome = startTask(m_api->get(QStringLiteral("/slow")));
        QTRY_COMPARE(gate.waiting(), 1);
        // The coroutine is suspended inside a call on this object. Whatever it needs after it
        // resumes has to be held by the coroutine itself and not reached through the client.
        m_api.reset();
        gate.open();
        QTRY_VERIFY(outcome->finished);
        // Destroying an ApiClient is not a cancellation: the reply still arrives and is decoded.
        // Aborting needs HttpClient::close(), as the next test shows.
        QVERIFY2(!outcome->failed(), qPrintable(outcome->errorText()));
        QCOMPARE(jsonBool(*outcome->value, "ok"), true);
    }

    // close() aborts the client's own requests in flight and refuses new ones, but leaves
    // other clients alone.
    void closeAbortsOwnRequests()
    {
        ServerGate gate;
        m_server->on(QStringLiteral("GET"), QStringLiteral("/slow"), [&gate](const httplib::Request &, httplib::Response &res) {
            gate.wait();
            res.set_content("{}", "application/json");
        });
        m_server->onJson(QStringLiteral("GET"), QStringLiteral("/health"), 200, "{}");
        // Kept in a variable because close() belongs to the HttpClient, which the ApiClient only
        // uses.
        const std::shared_ptr<HttpClient> http = createResilientClient();
        const ApiClient closing(http, m_server->baseUrl());
        auto inFlight = startTask(closing.get(QStringLiteral("/slow")));
        auto other = startTask(api().get(QStringLiteral("/slow")));
        // Both requests are blocked on the server before close() is called, so neither can finish
        // early and hide a wrong abort.
        QTRY_COMPARE(gate.waiting(), 2);

        http->close();
        // The waiting request resumes from the event loop, never inside close().
        QVERIFY(!inFlight->finished);
        QTRY_VERIFY(inFlight->finished);
        const auto aborted = inFlight->errorAs<NetworkError>();
        QVERIFY2(aborted, qPrintable(inFlight->errorText()));
        QCOMPARE(aborted->code(), QNetworkReply::OperationCanceledError);

        // Taken after the abort, so the comparison below shows that the later call failed without
        // reaching the server.
        const int before = m_server->requestCount();
        const auto later = runTask(closing.get(QStringLiteral("/health")));
        const auto refused = later.errorAs<NetworkError>();
        QVERIFY2(refused, qPrintable(later.errorText()));
        QCOMPARE(refused->code(), QNetworkReply::OperationCanceledError);
        QCOMPARE(m_server->requestCount(), before);

        // The other client's request was held through the whole sequence and must now succeed.
        // Opening the gate also releases the handler of the aborted request, which would otherwise
        // block a server thread.
        gate.open();
        QTRY_VERIFY(other->finished);
        QVERIFY2(!other->failed(), qPrintable(other->errorText()));
    }

    // A reply that never comes must not hold its request (and the button waiting on it) for
    // ever: after 60 s without a byte either way the request fails, and can be tried again.
    void silentServerFailsAfterSixtySeconds()
    {
        ServerGate gate;
        m_server->on(QStringLiteral("GET"), QStringLiteral("/slow"), [&gate](const httplib::Request &, httplib::Response &res) {
            gate.wait();
            res.set_content("{}", "application/json");
        });
        // The idle limit is measured on this clock, so the test covers a minute without waiting
        // for one.
        const auto clock = std::make_shared<ManualClock>();
        const ApiClient api(createResilientClient({}, clock), m_server->baseUrl());
        auto outcome = startTask(api.get(QStringLiteral("/slow")));
        QTRY_COMPARE(gate.waiting(), 1);
        // Stops one millisecond short of the limit, where the request must still be pending. The
        // single millisecond added afterwards makes up the full 60,000.
        clock->advance(59'999);
        QVERIFY(!outcome->finished);
        clock->advance(1);
        QTRY_VERIFY(outcome->finished);
        const auto error = outcome->errorAs<NetworkError>();
        QVERIFY2(error, qPrintable(outcome->errorText()));
        QCOMPARE(error->code(), QNetworkReply::TimeoutError);
        QCOMPARE(error->message(), QStringLiteral("No data sent or received for 60 s"));
        // Releases the blocked handler, which refers to the local gate, before the gate goes out
        // of scope and cleanup() destroys the server.
        gate.open();
    }

    // A reply that keeps coming a byte at a time (10 bytes a second) never trips the idle limit, so
    // only the request's deadline for the whole exchange ends it: a list waiting on it shows its
    // error and Retry instead of spinning for ever. Files have longer than calls; a call that is
    // not worth waiting for has its own.
    void drippingReplyEndsAtTheDeadline_data()
    {
        QTest::addColumn<QString>("kind");
        // The file's limit is five times the list's. The 5,000 ms are not a default but are passed
        // to withDeadline() in the test.
        QTest::addColumn<int>("deadlineMs");
        QTest::newRow("a list of records") << "list" << 60'000;
        QTest::newRow("a file") << "file" << 300'000;
        QTest::newRow("a brief call") << "brief" << 5'000;
    }
    void drippingReplyEndsAtTheDeadline()
    {
        QFETCH(QString, kind);
        QFETCH(int, deadlineMs);
        // Counted on a server thread and read here, hence the atomic. The handlers remain
        // registered in m_server after this function returns, so the counter is shared and not a
        // local they refer to.
        auto dripped = std::make_shared<std::atomic<int>>(0);
        const auto drip = [dripped](const httplib::Request &, httplib::Response &res) {
            // A type the server does not compress, which would hold the bytes back.
            res.set_chunked_content_provider("application/octet-stream", [dripped](std::size_t, httplib::DataSink &sink) {
                // This pause is in real time, while the client's limits run on the manual clock,
                // so bytes keep arriving however far the test moves that clock.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                // The write fails once the client has dropped the connection; returning false then
                // ends the stream, so the handler does not drip for ever.
                if (!sink.write("[", 1))
                    return false;
                ++*dripped;
                return true;
            });
        };
        m_server->on(QStringLiteral("GET"), QStringLiteral("/bills"), drip);
        m_server->on(QStringLiteral("POST"), QStringLiteral("/auth/logout"), drip);
        const auto clock = std::make_shared<ManualClock>();
        const ApiClient api(createResilientClient({}, clock), m_server->baseUrl());
        const QString token = QStringLiteral("tok");
        const QString path = QStringLiteral("/bills");
        // The operations return different types. ignoring() drops their values, so one outcome
        // variable fits all three kinds.
        std::shared_ptr<TaskOutcome<void>> outcome;
        if (kind == "list")
            outcome = startTask(ignoring(api.getList(path, token)));
        else if (kind == "file")
            outcome = startTask(ignoring(api.getBytes(path, token)));
        else
            outcome = startTask(ignoring(api.withDeadline(deadlineMs).post(QStringLiteral("/auth/logout"), Json::object(), token)));
        // Two bytes show that the reply has begun and keeps coming before the clock is first
        // moved.
        QTRY_VERIFY(*dripped >= 2);

        // Steps of a quarter of the idle limit, each with bytes arriving, up to a moment before the
        // deadline: a busy machine may hold the client's reading back through one or two of them.
        for (int elapsed = 0; elapsed < deadlineMs - 1;) {
            // The steps add up to one millisecond less than the deadline: for 60,000 three steps
            // of 15,000 and one of 14,999, for 5,000 a single step of 4,999.
            const int step = std::min(15'000, deadlineMs - 1 - elapsed);
            clock->advance(step);
            elapsed += step;
            QVERIFY2(!outcome->finished, qPrintable(outcome->errorText()));
            // After each step the test waits in real time for two more bytes, so the client has
            // data to restart its idle limit before the clock moves again.
            const int seen = *dripped;
            QTRY_VERIFY(*dripped >= seen + 2);
        }
        // This last millisecond reaches the deadline exactly.
        clock->advance(1);
        QTRY_VERIFY(outcome->finished);
        const auto error = outcome->errorAs<NetworkError>();
        QVERIFY2(error, qPrintable(outcome->errorText()));
        QCOMPARE(error->code(), QNetworkReply::TimeoutError);
        // The idle limit ends in a TimeoutError as well, so only the text tells which limit
        // struck. It names the seconds allowed: 60, 300 or 5.
        QCOMPARE(error->message(), QStringLiteral("The reply did not finish within %1 s").arg(deadlineMs / 1000));
    }

    // An interim status as the final reply: the real reply still on the connection must never be
    // read as the next call's, and other calls in flight meanwhile still get theirs.
    void interimReplyIsANetworkError_data()
    {
        QTest::addColumn<QByteArray>("interim");
        QTest::newRow("102") << QByteArray("102 Processing");
        QTest::newRow("103") << QByteArray("103 Early Hints");
        QTest::newRow("199") << QByteArray("199 Unknown");
    }
    void interimReplyIsANetworkError()
    {
        QFETCH(QByteArray, interim);
        const QByteArray json = "Content-Type: application/json\r\n";
        // Reply 1 sends the interim status and holds back the real answer, {"call":1}. If the
        // client reused the connection, that answer would arrive in front of {"call":2} and be
        // taken for the second call's.
        ScriptedServer server({{"HTTP/1.1 " + interim + "\r\n\r\n", httpReply("200 OK", json, R"({"call":1})")},
                               {httpReply("200 OK", json, R"({"call":2})"), {}},
                               {httpReply("200 OK", json, R"({"call":3})"), {}}});
        ServerGate gate;
        m_server->on(QStringLiteral("GET"), QStringLiteral("/slow"), [&gate](const httplib::Request &, httplib::Response &res) {
            gate.wait();
            res.set_content(R"({"ok":true})", "application/json");
        });
        // This request to the fixture's server stays open throughout, to show that giving up one
        // connection leaves the others of the shared manager alone.
        auto other = startTask(this->api().get(QStringLiteral("/slow")));
        QTRY_COMPARE(gate.waiting(), 1);

        const ApiClient api(createResilientClient(), server.baseUrl());
        const auto first = runTask(api.get(QStringLiteral("/first")));
        const auto error = first.errorAs<NetworkError>();
        QVERIFY2(error, qPrintable(first.errorText()));
        QCOMPARE(error->code(), QNetworkReply::ProtocolFailure);
        QCOMPARE(error->message(), QStringLiteral("The server sent no final reply (status %1)").arg(QString::fromLatin1(interim.left(3))));
        // Replies are handed out in order over all connections, so the second call must read 2 and
        // the third 3. Reading 1 would mean that the connection with the held reply had been kept.
        for (const int call : {2, 3}) {
            const auto later = runTask(api.get(QStringLiteral("/later")));
            QVERIFY2(!later.failed(), qPrintable(later.errorText()));
            QCOMPARE(jsonInt(*later.value, "call"), call);
        }

        gate.open();
        QTRY_VERIFY(other->finished);
        QVERIFY2(!other->failed(), qPrintable(other->errorText()));
    }

    // The client undoes the codings it offers (see requestHeaders): one or more gzip members,
    // deflate, chunks of either, nothing at all.
    void encodedBodiesAreDecoded_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("body");
        const QByteArray json = productListJson();
        const QByteArray jsonType = "Content-Type: application/json\r\n";
        // The header block must end with a line break, as httpReply and chunkedReply append to it
        // directly.
        const QByteArray gzip = jsonType + "Content-Encoding: gzip\r\n";
        const qsizetype half = json.size() / 2;
        QTest::newRow("gzip") << httpReply("200 OK", gzip, gzipped(json)) << json;
        // The gzip format allows several members in a row, and their contents join up. A decoder
        // that stops at the end of the first member would return half of the list without
        // noticing.
        QTest::newRow("gzip of two members") << httpReply("200 OK", gzip, gzipped(json.left(half)) + gzipped(json.mid(half)))
                                             << json;
        QTest::newRow("deflate") << httpReply("200 OK", jsonType + "Content-Encoding: deflate\r\n",
                                              zlibCompressed(json, MAX_WBITS))
                                 << json;
        // The cut after 100 bytes falls inside the compressed data, so the decoder has to keep its
        // state from one chunk to the next.
        QTest::newRow("gzip in chunks") << chunkedReply(gzip, encodeChunks({gzipped(json).left(100), gzipped(json).mid(100)}, true))
                                        << json;
        QTest::newRow("plain chunks") << chunkedReply(jsonType, encodeChunks({json.left(half), json.mid(half)}, true)) << json;
        QTest::newRow("identity") << httpReply("200 OK", jsonType + "Content-Encoding: identity\r\n", json) << json;
        // No bytes at all is not a valid gzip stream, but it is accepted as an empty body.
        QTest::newRow("gzip with no body") << httpReply("200 OK", gzip, QByteArray()) << QByteArray();
    }
    void encodedBodiesAreDecoded()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, body);
        ScriptedServer server({{reply, {}}});
        const ApiClient api(createResilientClient(), server.baseUrl());
        // getBytes returns the body without reading it as text, so the comparison covers nothing
        // but the decoding of the content.
        const auto outcome = runTask(api.getBytes(QStringLiteral("/products"), QStringLiteral("tok")));
        QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, body);
    }

    // A body that did not arrive whole is no value: cut gzip or deflate, stray bytes after it, a
    // coding never offered, a chunk size Qt cannot read (which it takes for the last chunk), chunks
    // that stop before the last, a body shorter than its length. Under a success status that is a
    // network error; under an error status still the back-end's error reply, without its message.
    void incompleteBodies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // True where the body is still incomplete for HTTP itself. The server then closes the
        // connection, because the client would otherwise wait for the rest.
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("apiStatus"); // 0: a NetworkError
        const QByteArray json = productListJson();
        const QByteArray gzip = "Content-Type: application/json\r\nContent-Encoding: gzip\r\n";
        const QByteArray whole = gzipped(json);
        const QByteArray zlib = zlibCompressed(json, MAX_WBITS);
        // The frame matches the cut data, so HTTP sees a complete reply. Only the compressed
        // stream shows that its end is missing, even if the part before it inflates.
        QTest::newRow("gzip cut at 10%") << httpReply("200 OK", gzip, whole.left(whole.size() / 10)) << false << 0;
        QTest::newRow("gzip cut at 50%") << httpReply("201 Created", gzip, whole.left(whole.size() / 2)) << false << 0;
        // A gzip trailer is a 4-byte checksum followed by a 4-byte length. Without the last four
        // bytes all the text and its checksum are there, and the reply must still be refused.
        QTest::newRow("gzip without its length trailer") << httpReply("200 OK", gzip, whole.chopped(4)) << false << 0;
        QTest::newRow("deflate cut at 50%") << httpReply("200 OK", "Content-Encoding: deflate\r\n", zlib.left(zlib.size() / 2))
                                            << false << 0;
        // "junk" does not begin another gzip member, which sets this row apart from the two-member
        // body that is accepted.
        QTest::newRow("gzip then stray bytes") << httpReply("200 OK", gzip, whole + "junk") << false << 0;
        QTest::newRow("not gzip at all") << httpReply("200 OK", gzip, "not gzip at all") << false << 0;
        // "br" is not in the Accept-Encoding header the client sends, so the body cannot be undone
        // and must not be returned as it came.
        QTest::newRow("a coding not offered") << httpReply("200 OK", "Content-Encoding: br\r\n", "\x1b\x03\x00") << false << 0;
        QTest::newRow("chunk size zz") << chunkedReply("Content-Type: application/json\r\n", "zz\r\n" + json + "\r\n0\r\n\r\n")
                                       << false << 0;
        QTest::newRow("gzip chunks without the last") << chunkedReply(gzip, encodeChunks({whole.left(whole.size() / 2)}, false))
                                                      << true << 0;
        // 4,000 bytes are declared and 1,000 sent before the connection closes.
        QTest::newRow("shorter than its length") << "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n" + json.left(1000)
                                                 << true << 0;
        // The declared length equals the 20 bytes sent, so only the gzip stream is cut. With an
        // error status the caller still learns the 404 and loses only the message.
        QTest::newRow("gzip cut at 50%, 404") << QByteArray("HTTP/1.1 404 Not Found\r\n") + gzip + "Content-Length: 20\r\n\r\n"
                + whole.left(20) << false << 404;
        QTest::newRow("not gzip at all, 500") << httpReply("500 Internal Server Error", gzip, "not gzip at all") << false << 500;
    }
    void incompleteBodies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, closes);
        QFETCH(int, apiStatus);
        // The list has a single reply, which ScriptedServer repeats for the second operation of
        // the loop.
        ScriptedServer server({{reply, {}, closes}});
        const ApiClient api(createResilientClient(), server.baseUrl());
        // Get parses the body and GetBytes does not. Running both shows that the refusal does not
        // depend on the JSON failing to parse.
        for (const Op op : {Op::Get, Op::GetBytes}) {
            const auto outcome = runTask(call(api, op, QStringLiteral("/products"), QStringLiteral("tok")));
            QVERIFY(outcome.failed());
            if (apiStatus == 0) {
                QVERIFY2(outcome.errorAs<NetworkError>(), qPrintable(outcome.errorText()));
            } else {
                const auto error = outcome.errorAs<ApiException>();
                QVERIFY2(error, qPrintable(outcome.errorText()));
                QCOMPARE(error->statusCode(), apiStatus);
                // The back-end's text could not be read, so the user gets the generic message.
                QCOMPARE(error->message(), ApiException::genericMessage());
            }
        }
    }

    // A reply above 32 MiB is refused without reading the rest: one that declares its length at
    // once (the rest never comes here, so waiting for it would hang), one that inflates past it.
    void oversizedRepliesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // 209,715,200 is 200 x 1024 x 1024. Just a few bytes of it are sent and the connection
        // stays open, so the client has to act on the declared length.
        QTest::newRow("declared 200 MiB") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 209715200\r\n\r\n[{\"id\":1},");
        QTest::newRow("declared 200 MiB, 500")
            << QByteArray("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 209715200\r\n\r\n<html>");
        // 40 MiB of spaces compress to a small fraction of that, so the declared length looks
        // harmless. The limit has to be applied to the inflated bytes as they are produced.
        QTest::newRow("gzip of 40 MiB") << httpReply("200 OK", "Content-Encoding: gzip\r\n",
                                                     gzipped(QByteArray(40 * 1024 * 1024, ' ')));
    }
    void oversizedRepliesAreRefused()
    {
        QFETCH(QByteArray, reply);
        ScriptedServer server({{reply, {}}});
        const ApiClient api(createResilientClient(), server.baseUrl());
        const auto outcome = runTask(api.getBytes(QStringLiteral("/export"), QStringLiteral("tok")));
        // An oversized reply is a NetworkError even under status 500, unlike the undecodable error
        // bodies of incompleteBodies, which keep their status.
        const auto error = outcome.errorAs<NetworkError>();
        QVERIFY2(error, qPrintable(outcome.errorText()));
        QCOMPARE(error->message(), QStringLiteral("The reply is larger than 32 MiB."));
    }

    // A reply streamed without a length stops at the limit: the client aborts and the server
    // gets no further than the bytes already under way.
    void streamedReplyStopsAtTheLimit()
    {
        constexpr std::size_t piece = 1024 * 1024;
        // A client that never stops reading would come to the end of these 200 MiB, so the test
        // would then fail instead of running on.
        constexpr std::size_t offered = 200 * piece;
        // Both values are written on a server thread and read here. They are shared because the
        // handler stays registered after this function has returned.
        auto sent = std::make_shared<std::atomic<std::size_t>>(0);
        // Set by the last callback given to the provider, which httplib calls when it has finished
        // with the stream, whether or not it was completed.
        auto ended = std::make_shared<std::atomic<bool>>(false);
        m_server->on(QStringLiteral("GET"), QStringLiteral("/export"), [sent, ended](const httplib::Request &, httplib::Response &res) {
            res.set_chunked_content_provider(
                "application/octet-stream",
                [sent](std::size_t, httplib::DataSink &sink) {
                    static const std::string bytes(piece, 'x');
                    // The regular end of the stream, reached only if the client takes everything
                    // that is offered.
                    if (*sent >= offered) {
                        sink.done();
                        return true;
                    }
                    // A failed write means that the client has gone. The piece is not counted, and
                    // returning false stops the stream.
                    if (!sink.write(bytes.data(), bytes.size()))
                        return false;
                    *sent += piece;
                    return true;
                },
                [ended](bool) { *ended = true; });
        });
        // 32 MiB through a loaded machine's loopback can take a while.
        const auto outcome = runTask(api().getBytes(QStringLiteral("/export"), QStringLiteral("tok")), 60'000);
        const auto error = outcome.errorAs<NetworkError>();
        QVERIFY2(error, qPrintable(outcome.errorText()));
        QCOMPARE(error->message(), QStringLiteral("The reply is larger than 32 MiB."));
        // The client reports its error before the server has noticed the closed connection. The
        // count is final only when the stream has ended, so the test waits for that first.
        QTRY_VERIFY(*ended);
        // Allows 64 MiB, twice the limit, because socket buffers take in data the client never
        // reads. That is still far below the 200 MiB on offer.
        QVERIFY2(*sent < 2 * 32 * piece, QByteArray::number(qulonglong(sent->load())).constData());
    }
};

// Q_OBJECT is used in this .cpp file, so the moc output included below has to follow the class
// definition.
TESSALY_GUILESS_TEST(ApiClientTest)
#include "test_api_client.moc"
