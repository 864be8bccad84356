#include "core/api/network_exchange.h"

#include "core/api/content_coding.h"
#include "core/api/network_error.h"
#include "core/api/reply_body_reader.h"
#include "core/api/reply_deadline.h"
#include "core/api/shared_network_access.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QCoroNetworkReply>

namespace {

NetworkError closedError()
{
    return NetworkError(QStringLiteral("Operation canceled"), QNetworkReply::OperationCanceledError);
}

// Qt reports some statuses as errors of its own (400 as ProtocolInvalidOperationError, 404 as
// ContentNotFoundError, ...): with such a status they are replies; under a success status the same
// content errors are no reply at all. An error of the connection, the proxy or the protocol is
// never a reply, even when a status line came before it broke off.
bool isReply(const QNetworkReply *reply, int status)
{
    using E = QNetworkReply::NetworkError;
    const E error = reply->error();
    if (error == E::NoError)
        return true;
    if (error == E::ProxyAuthenticationRequiredError)
        return status == 407;
    const bool statusError = error == E::ProtocolInvalidOperationError || error == E::AuthenticationRequiredError
        || (error >= E::ContentAccessDenied && error <= E::UnknownContentError)
        || (error >= E::InternalServerError && error <= E::UnknownServerError);
    return statusError && status >= 400;
}

// Qt's HTTP/1.1 reader ends a body early without a word in two cases: a connection closed with
// the last bytes (its Content-Length then says so), and a chunk size it cannot read, which it
// takes for the last chunk (a body sent chunked that ends before its first byte). A compressed
// body is checked whole by its own format.
void requireWholeBody(const HttpResponse &response)
{
    if (response.statusCode == 204 || response.statusCode == 304)
        return;
    bool declared = false;
    const qint64 length = response.header("Content-Length").trimmed().toLongLong(&declared);
    if (declared && length != response.body.size())
        throw NetworkError(
            QStringLiteral("The reply ended after %1 of its %2 bytes.").arg(response.body.size()).arg(length),
            QNetworkReply::RemoteHostClosedError);
    if (response.body.isEmpty() && response.header("Transfer-Encoding").toLower().contains("chunked"))
        throw NetworkError(QStringLiteral("The reply's chunked body could not be read."),
                           QNetworkReply::ProtocolFailure);
}

// The body as the caller reads it. Under an error status a body that cannot be read is left out:
// the status is the answer and the back-end's message is then unknown.
QByteArray readableBody(const HttpResponse &response)
{
    try {
        requireWholeBody(response);
        return decodeContentCoding(response.header("Content-Encoding"), response.body, ReplyBodyReader::maxBytes);
    } catch (const NetworkError &) {
        if (response.statusCode >= 200 && response.statusCode <= 299)
            throw;
        return {};
    }
}

QCoro::Task<HttpResponse> finish(std::shared_ptr<InFlightReplies> replies, QNetworkReply *reply,
                                 ReplyDeadline *deadline)
{
    auto *reader = new ReplyBodyReader(reply);
    replies->add(reply);
    co_await reply;
    replies->remove(reply);
    // Never delete a reply inside its own finished() signal, which resumed us.
    reply->deleteLater();

    // The client was closed while the abort was on its way: the reply is not wanted any more.
    if (replies->isClosed())
        throw closedError();
    if (reader->isRefused())
        throw NetworkError::replyTooLarge(ReplyBodyReader::maxBytes);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || !isReply(reply, status.toInt())) {
        if (!deadline->expiredText().isEmpty())
            throw NetworkError(deadline->expiredText(), QNetworkReply::TimeoutError);
        throw NetworkError(reply->errorString(), reply->error());
    }
    if (status.toInt() < 200) {
        // Qt ends the exchange at an interim status (102, 103) and leaves the real reply on the
        // connection, where the next request would read it as its own: no later request may
        // use that connection.
        renewSharedNetworkAccessManager();
        throw NetworkError(QStringLiteral("The server sent no final reply (status %1)").arg(status.toInt()),
                           QNetworkReply::ProtocolFailure);
    }
    HttpResponse response;
    response.statusCode = status.toInt();
    response.headers = reply->rawHeaderPairs();
    response.body = reader->takeBody();
    response.body = readableBody(response);
    co_return response;
}

QByteArray quotedParameter(const QString &value)
{
    // Quotes and line breaks would end the header parameter early.
    QByteArray bytes = value.toUtf8();
    bytes.replace("\r\n", "%0D%0A").replace('\r', "%0D%0A").replace('\n', "%0D%0A").replace('"', "%22");
    return '"' + bytes + '"';
}

} // namespace

QCoro::Task<HttpResponse> exchange(std::shared_ptr<InFlightReplies> replies, QNetworkRequest request,
                                   QByteArray method, QByteArray body, std::shared_ptr<Clock> clock, int wholeMs,
                                   int openingMs, int headersMs)
{
    if (replies->isClosed())
        throw closedError();
    request.setRawHeader("Accept-Encoding", acceptedContentCodings());
    QNetworkAccessManager &manager = sharedNetworkAccessManager();
    QNetworkReply *reply = body.isEmpty() && method != "POST" && method != "PATCH"
        ? manager.sendCustomRequest(request, method)
        : manager.sendCustomRequest(request, method, body);
    auto *deadline = new ReplyDeadline(reply, std::move(clock), wholeMs, openingMs, headersMs);
    co_return co_await finish(std::move(replies), reply, deadline);
}

QCoro::Task<HttpResponse> exchangeMultipart(std::shared_ptr<InFlightReplies> replies, QNetworkRequest request,
                                            MultipartRequest form, std::shared_ptr<Clock> clock)
{
    if (replies->isClosed())
        throw closedError();
    request.setRawHeader("Accept-Encoding", acceptedContentCodings());
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] : std::as_const(form.fields)) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=" + quotedParameter(name));
        part.setBody(value.toUtf8());
        multiPart->append(part);
    }
    QHttpPart filePart;
    filePart.setRawHeader("Content-Disposition",
                          "form-data; name=" + quotedParameter(form.file.fieldName)
                              + "; filename=" + quotedParameter(form.file.fileName));
    filePart.setRawHeader("Content-Type", form.file.contentType);
    filePart.setBody(form.file.bytes);
    multiPart->append(filePart);

    QNetworkReply *reply = sharedNetworkAccessManager().post(request, multiPart);
    multiPart->setParent(reply);
    auto *deadline = new ReplyDeadline(reply, std::move(clock), form.deadlineMs, 0, 0);
    co_return co_await finish(std::move(replies), reply, deadline);
}
