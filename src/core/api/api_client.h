#pragma once

#include "core/api/http_client.h"
#include "core/api/json.h"

#include "build_settings.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

// The one REST client. Each call takes the path (beginning with "/", its query already encoded),
// sends through the HTTP client with the standard headers, raises ApiException for a status
// outside 200-299 and decodes the reply. The client holds no token: callers pass it per call.
//
// Failures: ApiException for a reply outside 200-299 (StaleRecordError for an edit refused because
// its record changed since the version it was sent with); NetworkError when no reply came;
// FormatError for a 2xx body that is not JSON (or not valid in its charset); TypeError for a
// 2xx JSON body of the wrong shape.
//
// Every operation copies what it needs before it suspends, so the client may be destroyed while
// its requests are in flight; they complete on their own.
class ApiClient {
public:
    explicit ApiClient(std::shared_ptr<HttpClient> http,
                       QString baseUrl = BuildSettings::apiBaseUrl());

    // A copy whose every request must end within deadlineMs, reply included (a call that is not
    // worth waiting long for). Otherwise a call has RequestDeadline::callMs and a file transfer
    // RequestDeadline::fileMs.
    ApiClient withDeadline(int deadlineMs) const;

    // GET of a JSON object; an empty body gives an empty object.
    QCoro::Task<Json> get(QString path, std::optional<QString> bearerToken = std::nullopt) const;
    // GET of a JSON array; an empty body gives an empty array.
    QCoro::Task<Json> getList(QString path, QString bearerToken) const;
    // GET of the body as text, decoded by the reply's charset.
    QCoro::Task<QString> getText(QString path, QString bearerToken) const;
    // GET of the body bytes, untouched.
    QCoro::Task<QByteArray> getBytes(QString path, QString bearerToken) const;
    // GET of a file: the body bytes, untouched, when the reply's media type is mediaType (say
    // "text/csv"); otherwise UnexpectedFileError saying what came instead (a web page from a proxy, say).
    QCoro::Task<QByteArray> getFile(QString path, QString bearerToken, QByteArray mediaType) const;
    // The media types of the two spreadsheet files the back-end exports.
    static QByteArray csvMediaType() { return QByteArrayLiteral("text/csv"); }
    static QByteArray xlsxMediaType()
    {
        return QByteArrayLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    }
    // POST of body as JSON; the reply as a JSON object (empty body: empty object).
    QCoro::Task<Json> post(QString path, Json body, std::optional<QString> bearerToken = std::nullopt) const;
    // POST of a create: as post(), with the action's key in the Idempotency-Key header.
    QCoro::Task<Json> postCreate(QString path, Json body, QString bearerToken, QString idempotencyKey) const;
    // PATCH of body as JSON; the reply as a JSON object (empty body: empty object). With the
    // version the record was read with, sent as If-Match: the back-end refuses the edit when the
    // record changed since. Sent with a key of its own, so that the same edit sent again is
    // answered as the first was.
    QCoro::Task<Json> patch(QString path, Json body, QString bearerToken, std::optional<qint64> version = std::nullopt) const;
    // DELETE; any body of a 2xx reply is ignored.
    QCoro::Task<> deleteRequest(QString path, QString bearerToken) const;
    // A multipart/form-data POST: fields as text parts in order, then the part "file" with the
    // file name and a content type chosen by the name's extension. Only the Authorization header
    // is added. The reply as a JSON object.
    // With an idempotency key, it goes in the Idempotency-Key header.
    QCoro::Task<Json> postMultipart(QString path, QString bearerToken, QByteArray fileBytes, QString fileName,
                                    QList<std::pair<QString, QString>> fields = {},
                                    QString idempotencyKey = {}) const;

    // The content type of an uploaded file, from the text after the last "." of its lower-cased
    // name (the whole name when it has no ".").
    static QByteArray guessContentType(const QString &fileName);

private:
    HttpRequest buildRequest(QByteArray method, const QString &path, const std::optional<QString> &bearerToken,
                             bool hasBody, const QString &idempotencyKey = {}) const;

    // The request's deadline: the one this copy was given, else usualMs.
    int deadlineMs(int usualMs) const { return m_deadlineMs.value_or(usualMs); }

    std::shared_ptr<HttpClient> m_http;
    QString m_baseUrl;
    std::optional<int> m_deadlineMs;
};
