#include "core/permissions/access_level.h"

QString wireName(AccessLevel level)
{
    switch (level) {
    case AccessLevel::View:
        return QStringLiteral("VIEW");
    case AccessLevel::Manage:
        return QStringLiteral("MANAGE");
    case AccessLevel::None:
        break;
    }
    return QStringLiteral("NONE");
}

AccessLevel accessLevelFromWire(const QString &text)
{
    if (text == QLatin1String("VIEW"))
        return AccessLevel::View;
    if (text == QLatin1String("MANAGE"))
        return AccessLevel::Manage;
    return AccessLevel::None;
}
