#include "core/reports/report_period_query.h"

#include "core/api/url_encoding.h"
#include "core/common/ist_time.h"
#include "core/common/json_date_time.h"

namespace {

QString queryItems(const ReportQueryItems &items)
{
    QString text;
    for (const auto &[key, value] : items)
        text += QLatin1Char('&') + encodeQueryValue(key) + QLatin1Char('=') + encodeQueryValue(value);
    return text;
}

} // namespace

std::pair<QDateTime, QDateTime> reportDayBounds(const ReportDayRange &days)
{
    return {startOfIstDay(days.first), startOfIstDay(days.last.addDays(1)).addMSecs(-1)};
}

QString reportPeriodPath(const QString &path, const ReportDayRange &days, const ReportQueryItems &leading,
                         const ReportQueryItems &trailing)
{
    const auto [from, to] = reportDayBounds(days);
    const QString period = QStringLiteral("from=") + jsonDateTimeText(from) + QStringLiteral("&to=") +
                           jsonDateTimeText(to);
    const QString before = queryItems(leading);
    return path + QLatin1Char('?') + (before.isEmpty() ? period : before.mid(1) + QLatin1Char('&') + period) +
           queryItems(trailing);
}

QString reportQueryPath(const QString &path, const ReportQueryItems &items)
{
    const QString query = queryItems(items);
    return query.isEmpty() ? path : path + QLatin1Char('?') + query.mid(1);
}
