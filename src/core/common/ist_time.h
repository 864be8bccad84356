#pragma once

#include <QDate>
#include <QDateTime>

#include <utility>

class Clock;

// India Standard Time: UTC + 5 h 30 min all year. Business days are IST days whatever the
// machine's own time zone.

inline constexpr qint64 istOffsetSeconds = 19'800;

// The IST wall-clock reading of an instant: flagged UTC, its fields read as the time in India.
// For display and calendar arithmetic only; never sent as an instant.
QDateTime toIst(const QDateTime &value);

QDateTime nowIst(const Clock &clock);

// The UTC instant of 00:00:00.000 IST on the date; months and days out of range roll over.
QDateTime startOfIstDayForDate(int year, int month, int day);
// The UTC instant of 23:59:59.999 IST on the date.
QDateTime endOfIstDayForDate(int year, int month, int day);

// Start of from's calendar date and end of to's, each date read as the value is flagged
// (local date of a local value, UTC date of a UTC one). from after to is kept as given.
std::pair<QDateTime, QDateTime> istQueryBounds(const QDateTime &from, const QDateTime &to);

// Business days are held as QDate: the IST calendar day, with no time and no zone.

// The IST day on which the instant falls.
QDate istDate(const QDateTime &instant);
QDate todayIst(const Clock &clock);

// The days a document or payment may carry, as the back-end holds them: from the start of GST
// (1 July 2017) to a year after today. The document day pickers offer only these.
QDate firstDocumentDay();
QDate lastDocumentDay(QDate today);
// The UTC instant at which the day begins in India (00:00:00.000 IST).
QDateTime startOfIstDay(QDate day);
