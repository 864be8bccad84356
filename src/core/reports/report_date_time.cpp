#include "core/reports/report_date_time.h"

#include "core/api/format_error.h"
#include "core/common/matched_instant.h"

#include <QRegularExpression>

#include <optional>
#include <string>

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

// The form the back-end writes, "2025-04-01T18:30:00.000Z", read without the general pattern
// (a year's reply holds thousands of them). None for any other text, or one out of range, which
// the general reading then takes or refuses.
std::optional<QDateTime> utcInstant(const std::string &text)
{
    const auto digits = [&text](std::size_t at, std::size_t count) {
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    if (text.size() < 20 || text.back() != 'Z' || text[4] != '-' || text[7] != '-' || text[10] != 'T'
        || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int ms = 0;
    if (text.size() > 20) {
        if (text[19] != '.' || text.size() == 21)
            return std::nullopt;
        for (std::size_t i = 20; i + 1 < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
        }
        // Digits past the third are below a millisecond and dropped.
        const std::size_t fraction = text.size() - 21;
        for (std::size_t i = 0; i < 3; ++i)
            ms = ms * 10 + (i < fraction ? text[20 + i] - '0' : 0);
    }
    const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
    const int hour = digits(11, 2);
    const int minute = digits(14, 2);
    const int second = digits(17, 2);
    if (!date.isValid() || date.year() < 1 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    const QTime time(hour, minute, second, ms);
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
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
    if (object.is_object()) {
        const auto member = object.find(key);
        if (member != object.end() && member->is_string()) {
            if (std::optional<QDateTime> instant = utcInstant(member->get_ref<const std::string &>()))
                return *std::move(instant);
        }
    }
    return parseReportDateTime(jsonString(object, key));
}
