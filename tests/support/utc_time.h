#pragma once

#include <QDateTime>
#include <QString>

// The instant written in ISO form ("2025-03-04T18:40:00", milliseconds optional), read as UTC.
inline QDateTime utc(const char *iso)
{
    QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    t.setTimeSpec(Qt::UTC);
    return t;
}
