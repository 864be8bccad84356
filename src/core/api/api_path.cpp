#include "core/api/api_path.h"

#include "core/api/format_error.h"
#include "core/api/url_encoding.h"

ApiPath::ApiPath(std::initializer_list<QString> segments)
{
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            throw FormatError(QStringLiteral("\"%1\" cannot be part of a request path").arg(segment));
        m_path += QLatin1Char('/') + encodePathSegment(segment);
    }
}
