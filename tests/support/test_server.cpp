#include "support/test_server.h"

#include "core/api/shared_network_access.h"

#include <QNetworkAccessManager>

#include <httplib.h>

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <stdexcept>

namespace {

QByteArray rawQueryOf(const std::string &target)
{
    const auto pos = target.find('?');
    if (pos == std::string::npos)
        return {};
    return QByteArray::fromStdString(target.substr(pos + 1));
}

} // namespace

TestServer::TestServer()
    : m_server(std::make_unique<httplib::Server>())
{
    start();
}

TestServer::TestServer(Certificate certificate)
    : m_tls(true)
{
    const QString name = certificate == Certificate::TestHosts ? QStringLiteral("server") : QStringLiteral("other");
    const QString dir = certificateDir();
    m_server = std::make_unique<httplib::SSLServer>((dir + QLatin1Char('/') + name + QStringLiteral(".crt")).toStdString().c_str(),
                                                    (dir + QLatin1Char('/') + name + QStringLiteral(".key")).toStdString().c_str());
    if (!m_server->is_valid())
        throw std::runtime_error("test TLS server could not load its certificate");
    start();
}

TestServer::~TestServer()
{
    stop();
}

QString TestServer::certificateDir()
{
    return QStringLiteral(TESSALY_TEST_CERT_DIR);
}

void TestServer::trustTestAuthority()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(QSslCertificate::fromPath(certificateDir() + QStringLiteral("/ca.crt")));
    QSslConfiguration::setDefaultConfiguration(config);
}

void TestServer::start()
{
    const auto route = [this](const httplib::Request &req, httplib::Response &res) { dispatch(req, res, {}); };
    // Requests that may carry a body read it themselves, so that the parts of a multipart form
    // are recorded in the order sent (httplib's own parse keeps them sorted by name).
    const auto routeWithBody = [this](const httplib::Request &req, httplib::Response &res,
                                      const httplib::ContentReader &reader) {
        httplib::Request withBody = req;
        QList<RecordedRequest::Part> parts;
        if (req.is_multipart_form_data()) {
            std::vector<httplib::MultipartFormData> files;
            reader(
                [&files](const httplib::MultipartFormData &file) {
                    files.push_back(file);
                    return true;
                },
                [&files](const char *data, size_t length) {
                    files.back().content.append(data, length);
                    return true;
                });
            for (const auto &file : files) {
                withBody.files.emplace(file.name, file);
                parts.append({QString::fromStdString(file.name), QString::fromStdString(file.filename),
                              QByteArray::fromStdString(file.content_type), QByteArray::fromStdString(file.content)});
            }
        } else {
            reader([&withBody](const char *data, size_t length) {
                withBody.body.append(data, length);
                return true;
            });
        }
        dispatch(withBody, res, parts);
    };
    m_server->Get(".*", route);
    m_server->Post(".*", routeWithBody);
    m_server->Put(".*", routeWithBody);
    m_server->Patch(".*", routeWithBody);
    m_server->Delete(".*", routeWithBody);
    m_server->Options(".*", route);
    // Headers and body go out in separate writes; without this each reply waits on a delayed ACK.
    m_server->set_tcp_nodelay(true);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("test server could not bind to 127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() before the accept loop has started would be lost.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void TestServer::stop()
{
    if (!m_thread.joinable())
        return;
    // An idle pooled connection would keep a worker waiting out its keep-alive.
    sharedNetworkAccessManager().clearConnectionCache();
    m_server->stop();
    m_thread.join();
}

QString TestServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_port);
}

void TestServer::on(const QString &method, const QString &path, Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_handlers[{method.toUpper(), path}] = std::move(handler);
}

void TestServer::onJson(const QString &method, const QString &path, int status, const QByteArray &json)
{
    const std::string body = json.toStdString();
    on(method, path, [status, body](const httplib::Request &, httplib::Response &res) {
        res.status = status;
        res.set_content(body, "application/json");
    });
}

void TestServer::setFallback(Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_fallback = std::move(handler);
}

void TestServer::dispatch(const httplib::Request &req, httplib::Response &res,
                          const QList<RecordedRequest::Part> &parts)
{
    RecordedRequest recorded;
    recorded.method = QString::fromStdString(req.method);
    recorded.path = QString::fromStdString(req.path);
    recorded.target = QByteArray::fromStdString(req.target);
    recorded.rawQuery = rawQueryOf(req.target);
    for (const auto &[name, value] : req.headers)
        recorded.headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
    recorded.body = QByteArray::fromStdString(req.body);
    recorded.parts = parts;

    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(recorded);
        const auto it = m_handlers.find({recorded.method, recorded.path});
        if (it != m_handlers.end())
            handler = it->second;
        else
            handler = m_fallback;
    }
    if (handler) {
        handler(req, res);
    } else {
        res.status = 404;
    }
}

std::vector<RecordedRequest> TestServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

RecordedRequest TestServer::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.empty() ? RecordedRequest{} : m_requests.back();
}

int TestServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_requests.size());
}

void TestServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}
