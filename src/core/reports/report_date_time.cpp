#include "core/reports/report_date_time.h"

#include "core/api/format_error.h"
#include "core/common/matched_instant.h"

#include <QRegularExpression>

namespace {

QDateTime reportInstant(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([+-]?[0-9]{4,6})-?([0-9]{2})-?([0-9]{2})"
        "(?:[T ]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?"
        "( ?[zZ]| ?([+-])([0-9]{2})(?::?([0-9]{2}))?)?)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? matchedInstant(match) : QDateTime();
}

} // namespace

QDateTime parseReportDateTime(const QString &text)
{
    const QDateTime instant = reportInstant(text);
    if (!instant.isValid())
        throw FormatError(QStringLiteral("Expected an ISO 8601 date-time, found \"%1\"").arg(text.left(40)));
    return instant;
}

QDateTime reportDateTime(const Json &object, std::string_view key)
{
    return parseReportDateTime(jsonString(object, key));
}
