#include "core/common/matched_instant.h"

#include <QRegularExpressionMatch>

QDateTime matchedInstant(const QRegularExpressionMatch &match)
{
    const auto number = [&match](int group) { return match.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    // Digits past the third are below a millisecond and dropped.
    const int ms = match.captured(7).leftJustified(3, QLatin1Char('0'), true).toInt();
    const QTime time(number(4), number(5), number(6), ms);
    if (!date.isValid() || !time.isValid())
        return {};
    const bool hasOffset = !match.capturedView(9).isEmpty();
    if (match.capturedView(8).isEmpty() && !hasOffset)
        return QDateTime(date, time, Qt::LocalTime);
    int offsetSeconds = 0;
    if (hasOffset) {
        if (number(10) > 23 || number(11) > 59)
            return {};
        offsetSeconds = (number(10) * 3600 + number(11) * 60) * (match.capturedView(9) == QLatin1String("-") ? -1 : 1);
    }
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}
