#pragma once

#include <QRegularExpression>
#include <QTest>

// Every Qt warning is unexpected except the offscreen platform's notes about window features it lacks.
inline QRegularExpression unexpectedWarningPattern()
{
    return QRegularExpression(QStringLiteral("^(?!This plugin does not support).*"));
}

// The shared test main (support/test_main.h) already applies this to every test function; calling it
// from init() as well does no harm.
inline void failOnUnexpectedWarnings()
{
    QTest::failOnWarning(unexpectedWarningPattern());
}
