/*
 * Turns calls on paths into HTTP requests and their replies into JSON, text or bytes. Each public
 * method builds its request at once, then hands it to a free coroutine together with a shared
 * pointer to the HttpClient, so a running task does not depend on the ApiClient object. The status
 * is checked before any decoding, so the decoders see only 2xx replies. naming() wraps each task
 * and adds the request line to an AppError on its way up.
 */
#include "core/api/api_client.h"

#include "core/api/api_exception.h"
#include "core/api/body_decoding.h"
#include "core/api/format_error.h"
#include "core/api/idempotency_key.h"
#include "core/api/stale_record_error.h"
#include "core/api/type_error.h"
#include "core/api/unexpected_file_error.h"

#include <QStringList>

namespace {

const QByteArray jsonContentType = QByteArrayLiteral("application/json; charset=utf-8");
const QByteArray idempotencyHeader = QByteArrayLiteral("Idempotency-Key");
const QByteArray ifMatchHeader = QByteArrayLiteral("If-Match");

QByteArray bearer(const QString &token)
{
    return QByteArrayLiteral("Bearer ") + token.toUtf8();
}

// Returns only for 2xx, so a redirect or 304 that gets this far counts as a failure. The
// exception's text is the reply's "message" when that is a string, otherwise the generic one.
void throwIfError(const HttpResponse &response)
{
    if (response.statusCode >= 200 && response.statusCode <= 299)
        return;
    QString message = ApiException::genericMessage();
    // Starts as JSON null, so is_object() below tells whether the reply carried a record.
    Json current;
    if (!response.body.isEmpty()) {
        try {
            const Json parsed = decodeBodyJson(response);
            if (parsed.is_object()) {
                const auto it = parsed.find("message");
                if (it != parsed.end() && it->is_string())
                    message = QString::fromStdString(it->get_ref<const std::string &>());
                if (const auto record = parsed.find("current"); record != parsed.end() && record->is_object())
                    current = *record;
            }
        } catch (const std::exception &) {
            // An unreadable error body leaves the generic message.
        }
    }
    // An edit sent with the version it read, refused with the record as it is now.
    if (response.statusCode == 409 && current.is_object())
        throw StaleRecordError(message, std::move(current));
    // Takes every other failure, including a 409 without a "current" object: 409 with
    // {"message":"In use"} raises ApiException with "In use" and 409.
    throw ApiException(message, response.statusCode);
}

// An empty body, as with a 204, reads as an empty object and not as a decoding failure. A record
// with required members is then refused by its own parser.
Json decodeObject(const HttpResponse &response)
{
    if (response.body.isEmpty())
        return Json::object();
    Json parsed = decodeBodyJson(response);
    if (!parsed.is_object())
        throw TypeError(QStringLiteral("Expected a JSON object in the reply."));
    return parsed;
}

// The counterpart for lists: an empty body is an empty list, and an object where a list is due
// raises TypeError.
Json decodeList(const HttpResponse &response)
{
    if (response.body.isEmpty())
        return Json::array();
    Json parsed = decodeBodyJson(response);
    if (!parsed.is_array())
        throw TypeError(QStringLiteral("Expected a JSON list in the reply."));
    return parsed;
}

// The parameters here and in the coroutines below are taken by value because the caller's
// arguments may be gone once the task suspends; the shared pointer keeps the HttpClient alive
// until the reply is in.
QCoro::Task<HttpResponse> exchange(std::shared_ptr<HttpClient> http, HttpRequest request)
{
    HttpResponse response = co_await http->send(std::move(request));
    throwIfError(response);
    co_return response;
}

QCoro::Task<Json> fetchObject(std::shared_ptr<HttpClient> http, HttpRequest request)
{
    const HttpResponse response = co_await exchange(std::move(http), std::move(request));
    co_return decodeObject(response);
}

QCoro::Task<Json> sendObject(std::shared_ptr<HttpClient> http, HttpRequest request, Json body)
{
    // buildRequest() only announces a body through Content-Type; the bytes are put in here, so the
    // request must have been built with hasBody true.
    request.body = serializeJson(body);
    const HttpResponse response = co_await exchange(std::move(http), std::move(request));
    co_return decodeObject(response);
}

QCoro::Task<Json> fetchList(std::shared_ptr<HttpClient> http, HttpRequest request)
{
    const HttpResponse response = co_await exchange(std::move(http), std::move(request));
    co_return decodeList(response);
}

QCoro::Task<QString> fetchText(std::shared_ptr<HttpClient> http, HttpRequest request)
{
    const HttpResponse response = co_await exchange(std::move(http), std::move(request));
    co_return decodeBodyText(response);
}

QCoro::Task<QByteArray> fetchBytes(std::shared_ptr<HttpClient> http, HttpRequest request)
{
    // Not const, so that the body can be moved out below; a const response would silently be
    // copied.
    HttpResponse response = co_await exchange(std::move(http), std::move(request));
    co_return std::move(response.body);
}

// Hands over the bytes only when the reply declares the expected type. The received type is
// stripped of parameters and lowercased, so "Application/PDF; charset=binary" matches
// "application/pdf"; mediaType itself is compared as given and must already be in that form.
QCoro::Task<QByteArray> fetchFile(std::shared_ptr<HttpClient> http, HttpRequest request, QByteArray mediaType)
{
    HttpResponse response = co_await exchange(std::move(http), std::move(request));
    // split() gives at least one element even for a missing header, so first() is valid and
    // received is then empty.
    const QByteArray received = response.header("Content-Type").split(';').first().trimmed().toLower();
    if (received == mediaType)
        co_return std::move(response.body);
    if (received == "text/html")
        throw UnexpectedFileError(QStringLiteral("The server sent a web page instead of the file. Nothing was saved."));
    throw UnexpectedFileError(QStringLiteral("The server sent %1 instead of the file. Nothing was saved.")
                          .arg(received.isEmpty() ? QStringLiteral("an untyped reply") : QString::fromLatin1(received)));
}

QCoro::Task<> fetchNothing(std::shared_ptr<HttpClient> http, HttpRequest request)
{
    // The body is dropped, but exchange() still raises on a non-2xx status.
    co_await exchange(std::move(http), std::move(request));
}

QCoro::Task<Json> uploadMultipart(std::shared_ptr<HttpClient> http, MultipartRequest request)
{
    HttpResponse response = co_await http->sendMultipart(std::move(request));
    // Uploads do not pass through exchange(), so the status check has to be repeated here.
    throwIfError(response);
    co_return decodeObject(response);
}

// "METHOD /path?key=…": what the log may say of a request. Query values can be a customer's
// name or a search; the keys say enough.
QString requestLine(const QByteArray &method, const QString &path)
{
    const qsizetype question = path.indexOf(QLatin1Char('?'));
    // Without a question mark the index is -1, for which left() returns the whole path.
    QString line = QString::fromLatin1(method) + QLatin1Char(' ') + path.left(question);
    if (question < 0)
        return line;
    QStringList keys;
    // Keeps what stands before the first "=" of each pair: "/accounts?type=BANK&page=2" is logged
    // as "/accounts?type=…&page=…".
    for (const QString &pair : path.mid(question + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts))
        keys.append(pair.section(QLatin1Char('='), 0, 0) + QStringLiteral("=…"));
    return line + QLatin1Char('?') + keys.join(QLatin1Char('&'));
}

// The task, with the request named on any failure of the client's own on the way up.
template <typename T>
QCoro::Task<T> naming(QString line, QCoro::Task<T> task)
{
    // The error is caught by reference and rethrown with a bare throw, so it keeps its derived
    // type and carries the line just set; "throw error" would slice it. Exceptions outside
    // AppError pass through without a request line.
    try {
        co_return co_await std::move(task);
    } catch (AppError &error) {
        error.setRequestLine(line);
        throw;
    }
}

// Overload resolution prefers this non-template version for a task without a result, as
// deleteRequest() has. A change to the error handling above belongs here too.
QCoro::Task<> naming(QString line, QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (AppError &error) {
        error.setRequestLine(line);
        throw;
    }
}

} // namespace

ApiClient::ApiClient(std::shared_ptr<HttpClient> http, QString baseUrl)
    : m_http(std::move(http))
    , m_baseUrl(std::move(baseUrl))
{
}

// The copy shares the same HttpClient; this client's own deadline stays as it was.
ApiClient ApiClient::withDeadline(int deadlineMs) const
{
    ApiClient copy = *this;
    copy.m_deadlineMs = deadlineMs;
    return copy;
}

// Common to all requests but uploads. An absent token or an empty idempotency key leaves out its
// header.
HttpRequest ApiClient::buildRequest(QByteArray method, const QString &path, const std::optional<QString> &bearerToken,
                                    bool hasBody, const QString &idempotencyKey) const
{
    HttpRequest request;
    request.method = std::move(method);
    // Callers encode their paths and queries; the tolerant parse only mends what is plainly
    // illegal in a URL (a raw space) and keeps every valid percent-encoding as written.
    request.url = QUrl::fromEncoded((m_baseUrl + path).toUtf8(), QUrl::TolerantMode);
    request.headers.append({QByteArrayLiteral("X-Client-Platform"), QByteArrayLiteral("DESKTOP")});
    if (hasBody)
        request.headers.append({QByteArrayLiteral("Content-Type"), jsonContentType});
    if (bearerToken)
        request.headers.append({QByteArrayLiteral("Authorization"), bearer(*bearerToken)});
    if (!idempotencyKey.isEmpty())
        request.headers.append({idempotencyHeader, idempotencyKey.toUtf8()});
    // The default for ordinary calls; the text, bytes and file methods overwrite it with the file
    // deadline.
    request.deadlineMs = deadlineMs(RequestDeadline::callMs);
    return request;
}

QCoro::Task<Json> ApiClient::get(QString path, std::optional<QString> bearerToken) const
{
    // The request line and the request are finished values before this returns, so the task holds
    // no reference to path.
    return naming(requestLine("GET", path), fetchObject(m_http, buildRequest("GET", path, bearerToken, false)));
}

QCoro::Task<Json> ApiClient::getList(QString path, QString bearerToken) const
{
    return naming(requestLine("GET", path), fetchList(m_http, buildRequest("GET", path, bearerToken, false)));
}

QCoro::Task<QString> ApiClient::getText(QString path, QString bearerToken) const
{
    HttpRequest request = buildRequest("GET", path, bearerToken, false);
    // Replaces the ordinary call deadline that buildRequest() has just set.
    request.deadlineMs = deadlineMs(RequestDeadline::fileMs);
    return naming(requestLine("GET", path), fetchText(m_http, std::move(request)));
}

QCoro::Task<QByteArray> ApiClient::getBytes(QString path, QString bearerToken) const
{
    HttpRequest request = buildRequest("GET", path, bearerToken, false);
    request.deadlineMs = deadlineMs(RequestDeadline::fileMs);
    return naming(requestLine("GET", path), fetchBytes(m_http, std::move(request)));
}

QCoro::Task<QByteArray> ApiClient::getFile(QString path, QString bearerToken, QByteArray mediaType) const
{
    HttpRequest request = buildRequest("GET", path, bearerToken, false);
    request.deadlineMs = deadlineMs(RequestDeadline::fileMs);
    return naming(requestLine("GET", path), fetchFile(m_http, std::move(request), std::move(mediaType)));
}

QCoro::Task<Json> ApiClient::post(QString path, Json body, std::optional<QString> bearerToken) const
{
    // Goes without an idempotency key; a POST that must not create its record twice belongs in
    // postCreate().
    return naming(requestLine("POST", path), sendObject(m_http, buildRequest("POST", path, bearerToken, true), std::move(body)));
}

QCoro::Task<Json> ApiClient::postCreate(QString path, Json body, QString bearerToken, QString idempotencyKey) const
{
    return naming(requestLine("POST", path),
                  sendObject(m_http, buildRequest("POST", path, bearerToken, true, idempotencyKey), std::move(body)));
}

QCoro::Task<Json> ApiClient::patch(QString path, Json body, QString bearerToken, std::optional<qint64> version) const
{
    // Its own key: the network layer sends a request again by itself when the connection closed
    // before any reply byte, and an edit that went through would then meet its own new version.
    HttpRequest request = buildRequest("PATCH", path, bearerToken, true, IdempotencyKey().forAttempt());
    // The version is quoted because If-Match takes entity tags: version 7 is sent as "7" with its
    // quotation marks. Without a version the edit is sent unconditionally.
    if (version)
        request.headers.append({ifMatchHeader, QByteArrayLiteral("\"") + QByteArray::number(*version) + '"'});
    return naming(requestLine("PATCH", path), sendObject(m_http, std::move(request), std::move(body)));
}

QCoro::Task<> ApiClient::deleteRequest(QString path, QString bearerToken) const
{
    return naming(requestLine("DELETE", path), fetchNothing(m_http, buildRequest("DELETE", path, bearerToken, false)));
}

QCoro::Task<Json> ApiClient::postMultipart(QString path, QString bearerToken, QByteArray fileBytes, QString fileName,
                                           QList<std::pair<QString, QString>> fields, QString idempotencyKey) const
{
    // Built apart from buildRequest(), so a header added there does not reach uploads.
    MultipartRequest upload;
    upload.url = QUrl::fromEncoded((m_baseUrl + path).toUtf8(), QUrl::TolerantMode);
    upload.headers.append({QByteArrayLiteral("Authorization"), bearer(bearerToken)});
    if (!idempotencyKey.isEmpty())
        upload.headers.append({idempotencyHeader, idempotencyKey.toUtf8()});
    upload.fields = std::move(fields);
    upload.file.fieldName = QStringLiteral("file");
    // Must come before the next line, which moves fileName away and leaves nothing reliable to
    // guess from.
    upload.file.contentType = guessContentType(fileName);
    upload.file.fileName = std::move(fileName);
    upload.file.bytes = std::move(fileBytes);
    upload.deadlineMs = deadlineMs(RequestDeadline::fileMs);
    return naming(requestLine("POST", path), uploadMultipart(m_http, std::move(upload)));
}

// Judges by the name alone, not by the bytes. "Scan.JPG" is lowercased, cut after its last dot to
// "jpg" and gives image/jpeg.
QByteArray ApiClient::guessContentType(const QString &fileName)
{
    const QString lower = fileName.toLower();
    // Without a dot lastIndexOf() gives -1, so mid(0) takes the whole name as the extension:
    // "readme" ends up as application/octet-stream.
    const QString extension = lower.mid(lower.lastIndexOf(QLatin1Char('.')) + 1);
    if (extension == QLatin1String("png"))
        return QByteArrayLiteral("image/png");
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return QByteArrayLiteral("image/jpeg");
    if (extension == QLatin1String("webp"))
        return QByteArrayLiteral("image/webp");
    if (extension == QLatin1String("csv"))
        return QByteArrayLiteral("text/csv");
    return QByteArrayLiteral("application/octet-stream");
}
