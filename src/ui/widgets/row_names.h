#pragma once

#include <QString>

class QWidget;

// The name a screen reader hears for a control that acts on one row of many: the control's own
// words, then the row ("Qty, Tata Salt 1kg", "Delete, Box", "Convert to bill, QT-0004"). Without
// a row the control keeps its own words.
QString nameInRow(const QString &control, const QString &row);

// Names widget, unless it is called that already: Qt tells a screen reader of every naming, which
// it hears as the control renamed under the focus (a date button named again at each refresh).
void renameIfChanged(QWidget *widget, const QString &name);
// The same for what is heard after the name (a field's problem).
void describeIfChanged(QWidget *widget, const QString &description);
