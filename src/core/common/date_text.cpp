#include "core/common/date_text.h"

#include "core/common/ist_time.h"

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
    return formatted(day, "dd/MM/yyyy");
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
