#include "core/api/reply_body_reader.h"

#include <QNetworkReply>

#include <utility>

namespace {

// Qt's network thread reads a reply ahead without bound (and hands it over in bursts) unless its
// buffer is bounded; bounded, it reads on only as the body is taken, so a refusal stops it.
constexpr qint64 readAheadBytes = 64 * 1024;

} // namespace

ReplyBodyReader::ReplyBodyReader(QNetworkReply *reply)
    : QObject(reply)
    , m_reply(reply)
{
    reply->setReadBufferSize(readAheadBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyBodyReader::checkDeclaredLength);
    connect(reply, &QNetworkReply::readyRead, this, &ReplyBodyReader::readArrived);
}

QByteArray ReplyBodyReader::takeBody()
{
    readArrived();
    return std::exchange(m_body, QByteArray());
}

void ReplyBodyReader::checkDeclaredLength()
{
    bool ok = false;
    const qint64 declared = m_reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
    if (ok && declared > maxBytes)
        refuse();
}

void ReplyBodyReader::readArrived()
{
    if (m_refused)
        return;
    m_body += m_reply->readAll();
    if (m_body.size() > maxBytes)
        refuse();
}

void ReplyBodyReader::refuse()
{
    if (m_refused)
        return;
    m_refused = true;
    m_body = QByteArray();
    // Not from inside the reply's own signal: the abort finishes the reply, which resumes its
    // waiting request.
    QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

#include "moc_reply_body_reader.cpp"
