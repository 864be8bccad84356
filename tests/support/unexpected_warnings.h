#pragma once

#include <QRegularExpression>
#include <QTest>

// Call from init(): any Qt warning fails the test, except the offscreen platform's notes about
// window features it lacks.
inline void failOnUnexpectedWarnings()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
}
