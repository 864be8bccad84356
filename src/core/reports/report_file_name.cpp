#include "core/reports/report_file_name.h"

#include "core/common/date_text.h"
#include "core/common/safe_file_name.h"

namespace {

QString periodPart(const ReportDayRange &days)
{
    const QDate first = days.first;
    const QDate last = days.last;
    if (first == last)
        return isoDateText(first);
    if (first.day() == 1 && last == first.addMonths(1).addDays(-1))
        return first.toString(QStringLiteral("yyyy-MM"));
    if (first.month() == 4 && first.day() == 1 && last == QDate(first.year() + 1, 3, 31))
        return QStringLiteral("FY%1-%2").arg(first.year()).arg((first.year() + 1) % 100, 2, 10, QLatin1Char('0'));
    return isoDateText(first) + QStringLiteral("_to_") + isoDateText(last);
}

} // namespace

QString reportFileName(const QString &stem, const std::optional<ReportDayRange> &days)
{
    if (!days || !days->first.isValid() || !days->last.isValid())
        return safeFileName(stem, QStringLiteral("report"));
    return safeFileName(stem + QLatin1Char('_') + periodPart(*days), stem);
}
