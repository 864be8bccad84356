#include "core/common/json_date_time.h"

#include "core/api/format_error.h"
#include "core/common/matched_instant.h"

#include <QRegularExpression>

namespace {

QDateTime parsedInstant(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(?:\\.([0-9]{1,9}))?(?:(Z)|([+-])([0-9]{2}):([0-9]{2}))$"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? matchedInstant(match) : QDateTime();
}

} // namespace

QDateTime parseJsonDateTime(const QString &text)
{
    const QDateTime instant = parsedInstant(text);
    if (!instant.isValid())
        throw FormatError(QStringLiteral("Expected an ISO 8601 date and time with a zone, found \"%1\"").arg(text.left(40)));
    return instant;
}

QDateTime jsonDateTime(const Json &object, std::string_view key)
{
    return parseJsonDateTime(jsonString(object, key));
}

std::optional<QDateTime> jsonOptionalDateTime(const Json &object, std::string_view key)
{
    const std::optional<QString> text = jsonOptionalString(object, key);
    if (!text)
        return std::nullopt;
    return parseJsonDateTime(*text);
}

QString jsonDateTimeText(const QDateTime &instant)
{
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}
