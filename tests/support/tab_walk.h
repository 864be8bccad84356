#pragma once

#include <QAccessible>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

// What Tab (or Shift+Tab) reaches, one press at a time from the focused control, named as a
// screen reader hears each stop, until the focus is back where it started: one round of the
// Tab order. A round that never comes back stops after `limit` presses, its last name marked.
inline QStringList tabRound(bool forward = true, int limit = 60)
{
    // The name the code gave the control, else the one it has by its text.
    const auto nameOf = [](QWidget *widget) {
        if (!widget)
            return QString();
        if (!widget->accessibleName().isEmpty())
            return widget->accessibleName();
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        const QString name = face ? face->text(QAccessible::Name) : QString();
        return name.isEmpty() ? QLatin1Char('#') + widget->objectName() : name;
    };
    QWidget *start = QApplication::focusWidget();
    QStringList names{nameOf(start)};
    for (int i = 0; i < limit; ++i) {
        QWidget *from = QApplication::focusWidget();
        if (!from)
            return names << QStringLiteral("(no focus)");
        QTest::keyClick(from, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget *now = QApplication::focusWidget();
        names << nameOf(now);
        if (now == start)
            return names;
    }
    return names << QStringLiteral("(no way back)");
}
