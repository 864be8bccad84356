#pragma once

#include "core/reports/report_period_selection.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <utility>

using ReportQueryItems = QList<std::pair<QString, QString>>;

// The UTC instants of 00:00:00.000 IST on the first day and of 23:59:59.999 IST on the last.
std::pair<QDateTime, QDateTime> reportDayBounds(const ReportDayRange &days);

// The path of a dated report request: path, then "?from=" the first instant of the first IST day
// and "&to=" the last instant (23:59:59.999) of the last, both in UTC with milliseconds and "Z",
// written as they are (the back-end reads the ":" raw). Extra keys go before the period
// (leading) or after it (trailing), their values form-encoded.
QString reportPeriodPath(const QString &path, const ReportDayRange &days, const ReportQueryItems &leading = {},
                         const ReportQueryItems &trailing = {});

// The path of a report without a period: path, then "?" and the keys, their values form-encoded;
// the path alone when there are none.
QString reportQueryPath(const QString &path, const ReportQueryItems &items);
