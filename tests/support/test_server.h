#pragma once

#include "support/recorded_request.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// A loopback HTTP or HTTPS server for one test. Handlers run on the server's own thread;
// every request is recorded before its handler runs.
class TestServer {
public:
    enum class Certificate {
        TestHosts, // *.tessaly.invalid, localhost and 127.0.0.1
        OtherName, // a name no test connects to
    };
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;

    // Plain HTTP on 127.0.0.1 with an ephemeral port.
    TestServer();
    // HTTPS with a certificate signed by the test authority (see trustTestAuthority()).
    explicit TestServer(Certificate certificate);
    ~TestServer();

    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
    QString baseUrl() const;

    // Serves method + exact path (without query) with handler; replaces an earlier one.
    void on(const QString &method, const QString &path, Handler handler);
    // Serves a JSON body with a status for method + path.
    void onJson(const QString &method, const QString &path, int status, const QByteArray &json);
    // Serves every request that has no handler of its own (default: 404 with an empty body).
    void setFallback(Handler handler);

    std::vector<RecordedRequest> requests() const;
    RecordedRequest lastRequest() const;
    int requestCount() const;
    void clearRequests();

    // Stops the server; later requests are refused. Called by the destructor.
    void stop();

    // Adds the test authority to the process's default TLS configuration.
    static void trustTestAuthority();
    static QString certificateDir();

private:
    void start();
    void dispatch(const httplib::Request &request, httplib::Response &response,
                  const QList<RecordedRequest::Part> &parts);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    bool m_tls = false;

    mutable std::mutex m_mutex;
    std::map<std::pair<QString, QString>, Handler> m_handlers;
    Handler m_fallback;
    std::vector<RecordedRequest> m_requests;
};
