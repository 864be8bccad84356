#pragma once

#include <QRegularExpression>

// Every Qt warning is unexpected except the offscreen platform's notes about window features it lacks.
inline QRegularExpression unexpectedWarningPattern()
{
    return QRegularExpression(QStringLiteral("^(?!This plugin does not support).*"));
}
