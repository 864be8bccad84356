#include "core/api/resilient_client_io.h"

#include "core/api/doh_cache.h"
#include "core/api/in_flight_replies.h"
#include "core/api/json.h"
#include "core/api/network_error.h"
#include "core/api/network_exchange.h"
#include "core/api/query_string.h"
#include "core/api/type_error.h"

#include <QHostAddress>
#include <QStringList>

#include <optional>

namespace {

using Headers = QList<std::pair<QByteArray, QByteArray>>;

// Each step of the fallback (connecting to a resolver, its reply headers, each half of opening
// the retried connection) has this long.
constexpr int stepMs = 8000;
constexpr int maxRedirects = 5;

bool isLookupFailure(const NetworkError &error)
{
    return error.code() == QNetworkReply::HostNotFoundError;
}

// Each request asks lookup itself whether its host resolves, so that a host that does not never
// reaches the shared network layer. There the requests of every client for one host share their
// connection's lookups, a failed lookup goes to whichever request is queued first, and one that
// finds its request aborted (a probe's time limit) is reported to nobody.
QCoro::Task<> requireResolvable(HostLookup lookup, QString host)
{
    QHostAddress literal;
    if (host.isEmpty() || literal.setAddress(host))
        co_return;
    const QList<QHostAddress> addresses = co_await lookup(host);
    if (addresses.isEmpty())
        throw NetworkError(QStringLiteral("Host %1 not found").arg(host), QNetworkReply::HostNotFoundError);
}

NetworkError canceledError()
{
    return NetworkError(QStringLiteral("Operation canceled"), QNetworkReply::OperationCanceledError);
}

QNetworkRequest networkRequest(const QUrl &url, const Headers &headers)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // Redirects are followed by sendFollowingRedirects; cookies are never kept or sent.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return request;
}

// The request for url sent to address instead of url's host: the Host header and the TLS name
// check keep the real host. HTTP/1.1 only, since HTTP/2 would carry the address as authority.
QNetworkRequest byAddressRequest(const QUrl &url, const Headers &headers, const QString &address)
{
    QUrl target = url;
    target.setHost(address);
    QNetworkRequest request = networkRequest(target, headers);
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    request.setRawHeader("Host", host);
    request.setPeerVerifyName(url.host());
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return request;
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const auto defaultPort = [](const QUrl &url) { return url.scheme() == QLatin1String("https") ? 443 : 80; };
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

// Sends request; a GET follows redirects. When address is given, connections to host go to it;
// every other host must pass lookup first.
QCoro::Task<HttpResponse> sendFollowingRedirects(std::shared_ptr<InFlightReplies> replies,
                                                 std::shared_ptr<Clock> clock, HostLookup lookup,
                                                 HttpRequest request, QString host, QString address)
{
    for (int redirects = 0;; ++redirects) {
        const bool byAddress = !address.isEmpty() && request.url.host() == host;
        if (!byAddress) {
            const QString target = request.url.host();
            co_await requireResolvable(lookup, target);
        }
        // Opening a connection by address: connecting, then the TLS handshake, each within a step.
        const int openingMs = !byAddress ? 0 : request.url.scheme() == QLatin1String("https") ? 2 * stepMs : stepMs;
        // Arguments of a co_await are named locals: GCC 12 mishandles temporaries there.
        QNetworkRequest hop = byAddress ? byAddressRequest(request.url, request.headers, address)
                                        : networkRequest(request.url, request.headers);
        HttpResponse response = co_await exchange(replies, std::move(hop), request.method, request.body, clock,
                                                  request.deadlineMs, openingMs, 0);

        const QByteArray location = response.header("Location");
        if (request.method != "GET" || !isRedirect(response.statusCode) || location.isEmpty())
            co_return response;
        if (redirects == maxRedirects)
            throw NetworkError(QStringLiteral("Too many redirects"), QNetworkReply::TooManyRedirectsError);
        const QUrl next = request.url.resolved(QUrl::fromEncoded(location, QUrl::TolerantMode));
        const bool allowedScheme = next.scheme() == QLatin1String("https")
            || (next.scheme() == QLatin1String("http") && request.url.scheme() == QLatin1String("http"));
        if (!allowedScheme || next.host().isEmpty())
            throw NetworkError(QStringLiteral("Insecure redirect"), QNetworkReply::InsecureRedirectError);
        // The bearer token is for the back-end only, not for a download host it redirects to.
        if (!sameOrigin(request.url, next))
            request.headers.removeIf([](const auto &header) {
                return header.first.compare("Authorization", Qt::CaseInsensitive) == 0;
            });
        request.url = next;
    }
}

// The first usable IPv4 address of a resolver's JSON reply, or nothing.
std::optional<QString> firstARecord(const QByteArray &body)
{
    const Json reply = parseJson(body);
    if (!reply.is_object())
        throw TypeError(QStringLiteral("The reply is not a JSON object."));
    const Json *answer = jsonOptionalArray(reply, "Answer");
    if (!answer)
        return std::nullopt;
    for (const Json &entry : *answer) {
        if (!entry.is_object())
            continue;
        const auto type = entry.find("type");
        if (type == entry.end() || !type->is_number() || type->get<double>() != 1)
            continue;
        const auto data = entry.find("data");
        if (data == entry.end() || data->is_null())
            continue;
        QHostAddress address;
        if (address.setAddress(jsonToString(*data, "data")) && address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return std::nullopt;
}

QNetworkRequest resolverRequest(const DohResolver &resolver, const QString &host)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(resolver.hostname);
    if (resolver.port != 443)
        url.setPort(resolver.port);
    url.setPath(QStringLiteral("/dns-query"));
    url.setQuery(QueryString().add(QStringLiteral("name"), host).add(QStringLiteral("type"), QStringLiteral("A")).toString(),
                 QUrl::StrictMode);
    return byAddressRequest(url, {{QByteArrayLiteral("accept"), QByteArrayLiteral("application/dns-json")}},
                            resolver.bootstrapIp);
}

struct Resolution {
    QString address;    // empty when no resolver found one
    QStringList errors; // one text per failed resolver
};

QCoro::Task<Resolution> resolveViaDoh(std::shared_ptr<InFlightReplies> replies, QList<DohResolver> resolvers,
                                      std::shared_ptr<Clock> clock, QString host)
{
    Resolution resolution;
    if (const std::optional<QString> cached = DohCache::lookup(host)) {
        resolution.address = *cached;
        co_return resolution;
    }
    for (const DohResolver &resolver : std::as_const(resolvers)) {
        QString failure;
        try {
            QNetworkRequest query = resolverRequest(resolver, host);
            const QByteArray method = QByteArrayLiteral("GET");
            const QByteArray noBody;
            const HttpResponse response =
                co_await exchange(replies, std::move(query), method, noBody, clock, RequestDeadline::callMs,
                                  stepMs, stepMs);
            if (const std::optional<QString> address = firstARecord(response.body)) {
                DohCache::store(host, *address);
                resolution.address = *address;
                co_return resolution;
            }
            failure = QStringLiteral("responded with no usable A record");
        } catch (const AppError &error) {
            failure = error.message();
        }
        if (replies->isClosed())
            throw canceledError();
        resolution.errors.append(resolver.hostname + QStringLiteral(": ") + failure);
    }
    co_return resolution;
}

QCoro::Task<HttpResponse> sendResilient(std::shared_ptr<InFlightReplies> replies, QList<DohResolver> resolvers,
                                        std::shared_ptr<Clock> clock, HostLookup lookup, HttpRequest request)
{
    std::optional<NetworkError> lookupFailure;
    const QString noHost;
    try {
        co_return co_await sendFollowingRedirects(replies, clock, lookup, request, noHost, noHost);
    } catch (const NetworkError &error) {
        if (!isLookupFailure(error))
            throw;
        lookupFailure = error;
    }
    const QString firstMessage = lookupFailure->message();
    const QString host = request.url.host();

    const Resolution resolution = co_await resolveViaDoh(replies, std::move(resolvers), clock, host);
    if (resolution.address.isEmpty()) {
        throw NetworkError(firstMessage + QStringLiteral(" [DoH fallback also failed: ")
                               + resolution.errors.join(QStringLiteral(" | ")) + QLatin1Char(']'),
                           lookupFailure->code());
    }

    std::optional<NetworkError> retryFailure;
    try {
        co_return co_await sendFollowingRedirects(replies, clock, lookup, std::move(request), host,
                                                  resolution.address);
    } catch (const NetworkError &error) {
        retryFailure = error;
    }
    if (replies->isClosed())
        throw canceledError();
    throw NetworkError(firstMessage + QStringLiteral(" [resolved via DoH to ") + resolution.address
                           + QStringLiteral(", but retry also failed: ") + retryFailure->message() + QLatin1Char(']'),
                       lookupFailure->code());
}

// A streamed upload cannot be replayed, so it never takes the fallback.
QCoro::Task<HttpResponse> sendUpload(std::shared_ptr<InFlightReplies> replies, std::shared_ptr<Clock> clock,
                                     HostLookup lookup, MultipartRequest request)
{
    const QString host = request.url.host();
    co_await requireResolvable(lookup, host);
    QNetworkRequest upload = networkRequest(request.url, request.headers);
    co_return co_await exchangeMultipart(std::move(replies), std::move(upload), std::move(request), std::move(clock));
}

class ResilientHttpClient final : public HttpClient {
public:
    ResilientHttpClient(QList<DohResolver> resolvers, std::shared_ptr<Clock> clock, HostLookup lookup)
        : m_resolvers(std::move(resolvers))
        , m_clock(std::move(clock))
        , m_lookup(std::move(lookup))
        , m_replies(std::make_shared<InFlightReplies>())
    {
    }

    // Requests get their own references to everything they use, since they may outlive the client.
    QCoro::Task<HttpResponse> send(HttpRequest request) override
    {
        return sendResilient(m_replies, m_resolvers, m_clock, m_lookup, std::move(request));
    }

    QCoro::Task<HttpResponse> sendMultipart(MultipartRequest request) override
    {
        return sendUpload(m_replies, m_clock, m_lookup, std::move(request));
    }

    void close() override { m_replies->closeAll(); }

private:
    const QList<DohResolver> m_resolvers;
    const std::shared_ptr<Clock> m_clock;
    const HostLookup m_lookup;
    const std::shared_ptr<InFlightReplies> m_replies;
};

} // namespace

std::shared_ptr<HttpClient> createResilientClient(QList<DohResolver> resolvers, std::shared_ptr<Clock> clock,
                                                  HostLookup lookup)
{
    // The system clock lives as long as the process: nothing to own.
    if (!clock)
        clock = std::shared_ptr<Clock>(&Clock::system(), [](Clock *) {});
    return std::make_shared<ResilientHttpClient>(std::move(resolvers), std::move(clock), std::move(lookup));
}
