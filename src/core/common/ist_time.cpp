#include "core/common/ist_time.h"

#include "platform/time/clock.h"

QDateTime toIst(const QDateTime &value)
{
    QDateTime ist = value.toUTC().addSecs(istOffsetSeconds);
    ist.setTimeSpec(Qt::UTC);
    return ist;
}

QDateTime nowIst(const Clock &clock)
{
    return toIst(clock.now());
}

QDateTime startOfIstDayForDate(int year, int month, int day)
{
    return startOfIstDay(QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1));
}

QDateTime endOfIstDayForDate(int year, int month, int day)
{
    return startOfIstDayForDate(year, month, day).addMSecs(86'400'000 - 1);
}

std::pair<QDateTime, QDateTime> istQueryBounds(const QDateTime &from, const QDateTime &to)
{
    const QDate fromDate = from.date();
    const QDate toDate = to.date();
    return {startOfIstDayForDate(fromDate.year(), fromDate.month(), fromDate.day()),
            endOfIstDayForDate(toDate.year(), toDate.month(), toDate.day())};
}

QDate istDate(const QDateTime &instant)
{
    return toIst(instant).date();
}

QDate todayIst(const Clock &clock)
{
    return istDate(clock.now());
}

QDate firstDocumentDay()
{
    return QDate(2017, 7, 1);
}

QDate lastDocumentDay(QDate today)
{
    return today.addYears(1);
}

QDateTime startOfIstDay(QDate day)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(-istOffsetSeconds);
}
