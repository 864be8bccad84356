#include "core/common/json_date_time.h"

#include "core/api/format_error.h"

#include <QRegularExpression>

namespace {

QDateTime parsedInstant(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(?:\\.([0-9]{1,9}))?(?:(Z)|([+-])([0-9]{2}):([0-9]{2}))$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const auto number = [&match](int group) { return match.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    // Digits past the third are below a millisecond and dropped.
    const int ms = match.captured(7).leftJustified(3, QLatin1Char('0'), true).toInt();
    const QTime time(number(4), number(5), number(6), ms);
    if (!date.isValid() || !time.isValid())
        return {};
    int offsetSeconds = 0;
    if (!match.capturedView(9).isEmpty()) {
        if (number(10) > 23 || number(11) > 59)
            return {};
        offsetSeconds = (number(10) * 3600 + number(11) * 60) * (match.capturedView(9) == QLatin1String("-") ? -1 : 1);
    }
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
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
