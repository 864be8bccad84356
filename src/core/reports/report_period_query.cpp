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

QString reportPeriodPath(const QString &path, const ReportDayRange &days, const ReportQueryItems &leading,
                         const ReportQueryItems &trailing)
{
    const QDateTime from = startOfIstDay(days.first);
    const QDateTime to = startOfIstDay(days.last.addDays(1)).addMSecs(-1);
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
