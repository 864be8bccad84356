#include "core/common/date_text.h"

#include "core/common/ist_time.h"

#include <iterator>

namespace {

QString formatted(QDate day, const char *format)
{
    // QDate's own formats use the C locale: ASCII digits whatever the machine's language.
    return day.isValid() ? day.toString(QLatin1String(format)) : QString();
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString shortDateText(QDate day)
{
    return formatted(day, "d/M/yyyy");
}

QString paddedDateText(QDate day)
{
    // Written by hand for the years of four digits: a report of a year writes thousands of
    // dates, and QDate reads its format text again for each.
    const int year = day.isValid() ? day.year() : 0;
    if (year < 1000 || year > 9999)
        return formatted(day, "dd/MM/yyyy");
    const auto digit = [](int value) { return QChar(u'0' + value); };
    const QChar text[] = {digit(day.day() / 10), digit(day.day() % 10), u'/', digit(day.month() / 10),
                          digit(day.month() % 10), u'/', digit(year / 1000), digit(year / 100 % 10),
                          digit(year / 10 % 10), digit(year % 10)};
    return QString(text, std::size(text));
}

QString isoDateText(QDate day)
{
    return formatted(day, "yyyy-MM-dd");
}

QString istTimeText(const QDateTime &instant)
{
    if (!instant.isValid())
        return QString();
    const QTime time = toIst(instant).time();
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return twoDigits(hour) + QLatin1Char(':') + twoDigits(time.minute())
        + (time.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString istDateTimeText(const QDateTime &instant)
{
    if (!instant.isValid())
        return QString();
    const QDateTime ist = toIst(instant);
    return paddedDateText(ist.date()) + QLatin1Char(' ') + twoDigits(ist.time().hour()) + QLatin1Char(':')
        + twoDigits(ist.time().minute());
}
