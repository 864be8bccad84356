#include "core/api/url_encoding.h"

#include <QUrl>

QString encodeQueryValue(const QString &value)
{
    // The space is excluded from encoding here only to be turned into "+"; a literal "+" has
    // already become %2B by then.
    QByteArray encoded = QUrl::toPercentEncoding(value, QByteArrayLiteral(" "));
    encoded.replace(' ', '+');
    return QString::fromLatin1(encoded);
}

QString encodePathSegment(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!*'()")));
}
