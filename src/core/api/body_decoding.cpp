#include "core/api/body_decoding.h"

#include "core/api/format_error.h"

#include <QStringDecoder>

namespace {

constexpr auto decoderFlags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

struct ContentType {
    QByteArray mediaType; // lower case
    QByteArray charset;   // as named, unquoted; empty when not given
};

ContentType parseContentType(const QByteArray &header)
{
    const QList<QByteArray> parts = header.split(';');
    ContentType type;
    type.mediaType = parts.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        type.charset = value;
    }
    return type;
}

// Whether a server may name this charset: one a decoder exists for, other than the
// process's own locale encoding.
bool isKnownCharset(const QByteArray &charset)
{
    const QByteArray lower = charset.toLower();
    if (charset.isEmpty() || lower == "locale" || lower == "system")
        return false;
    return QStringDecoder(charset.constData()).isValid();
}

// The charset the body is read in.
QByteArray charsetOf(const HttpResponse &response)
{
    const ContentType type = parseContentType(response.header("Content-Type"));
    if (isKnownCharset(type.charset))
        return type.charset;
    if (type.charset.isEmpty() && type.mediaType == "application/json")
        return QByteArrayLiteral("UTF-8");
    return QByteArrayLiteral("ISO-8859-1");
}

bool isUtf8(const QByteArray &charset)
{
    return QStringConverter::encodingForName(charset.constData()) == QStringConverter::Utf8;
}

QString decodeStrictly(const QByteArray &charset, const QByteArray &body)
{
    QStringDecoder decoder(charset.constData(), decoderFlags);
    QString text = decoder.decode(body);
    if (decoder.hasError())
        throw FormatError(QStringLiteral("The reply is not valid text in its character set."));
    return text;
}

} // namespace

QString decodeBodyText(const HttpResponse &response)
{
    return decodeStrictly(charsetOf(response), response.body);
}

Json decodeBodyJson(const HttpResponse &response)
{
    const QByteArray charset = charsetOf(response);
    // The JSON parser checks UTF-8 itself, so UTF-8 bodies skip a decoding pass.
    if (isUtf8(charset))
        return parseJson(response.body);
    return parseJson(decodeStrictly(charset, response.body).toUtf8());
}
