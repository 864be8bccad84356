#include "core/api/content_coding.h"

#include "core/api/network_error.h"

#include <QList>
#include <QScopeGuard>

#include <zlib.h>

#include <array>

namespace {

NetworkError corruptCodingError(const QByteArray &coding)
{
    return NetworkError(QStringLiteral("The reply's %1 body is cut short or corrupt.").arg(QString::fromLatin1(coding)),
                        QNetworkReply::ProtocolFailure);
}

// Both gzip and deflate (the zlib format) go through zlib's header detection, which also takes
// a gzip file of several members; anything after the last member is refused.
QByteArray inflateWhole(const QByteArray &coding, const QByteArray &input, qsizetype maxBytes)
{
    z_stream stream{};
    if (inflateInit2(&stream, MAX_WBITS + 32) != Z_OK)
        throw NetworkError(QStringLiteral("Could not start decompressing the reply."), QNetworkReply::ProtocolFailure);
    const auto release = qScopeGuard([&stream] { inflateEnd(&stream); });
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
    stream.avail_in = uInt(input.size());

    QByteArray output;
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
        stream.avail_out = uInt(buffer.size());
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            throw corruptCodingError(coding); // Z_BUF_ERROR: the input ended inside the stream
        output.append(buffer.data(), qsizetype(buffer.size() - stream.avail_out));
        if (output.size() > maxBytes)
            throw NetworkError::replyTooLarge(maxBytes);
        if (status == Z_STREAM_END) {
            if (stream.avail_in == 0)
                return output;
            if (inflateReset(&stream) != Z_OK)
                throw corruptCodingError(coding);
        }
    }
}

} // namespace

QByteArray acceptedContentCodings()
{
    return QByteArrayLiteral("gzip, deflate");
}

QByteArray decodeContentCoding(const QByteArray &contentEncoding, const QByteArray &body, qsizetype maxBytes)
{
    QByteArray decoded = body;
    const QList<QByteArray> codings = contentEncoding.split(',');
    // The last coding listed was applied last, so it comes off first.
    for (auto it = codings.crbegin(); it != codings.crend(); ++it) {
        const QByteArray coding = it->trimmed().toLower();
        if (coding.isEmpty() || coding == "identity" || decoded.isEmpty())
            continue;
        if (coding == "gzip" || coding == "x-gzip" || coding == "deflate")
            decoded = inflateWhole(coding, decoded, maxBytes);
        else
            throw NetworkError(QStringLiteral("The reply's body is in an encoding that was not asked for: %1")
                                   .arg(QString::fromLatin1(coding)),
                               QNetworkReply::ProtocolFailure);
    }
    return decoded;
}
