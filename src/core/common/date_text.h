#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates and times as screens and PDFs write them. Dates are business days (IST calendar days,
// see ist_time.h); an invalid date gives empty text.

// Day/month/year without leading zeros: "5/3/2025".
QString shortDateText(QDate day);
// Two-digit day and month: "05/03/2025".
QString paddedDateText(QDate day);
// Year-month-day: "2025-03-05".
QString isoDateText(QDate day);
// The time of the instant in India on a 12-hour clock with two-digit hour and minute:
// "09:05 AM", "12:30 PM", "12:00 AM" at midnight. Empty for an invalid instant.
QString istTimeText(const QDateTime &instant);
// The date and time of the instant in India from one reading, on a 24-hour clock:
// "05/03/2025 19:00". Empty for an invalid instant.
QString istDateTimeText(const QDateTime &instant);
