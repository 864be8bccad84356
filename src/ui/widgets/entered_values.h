#pragma once

#include <QVariantList>

class QWidget;

// What a person can type or choose in area, one value per control in the order they were made:
// the texts of its editable fields, the choice of each drop-down and segmented control, the state
// of each check box or chip. Compared with the values a form was opened with, it tells whether
// the form holds unsaved input. A control whose value no field shows (a picked party, a chosen day)
// gives it in its enteredValueProperty.
QVariantList enteredValues(const QWidget *area);

inline constexpr char enteredValueProperty[] = "enteredValue";
