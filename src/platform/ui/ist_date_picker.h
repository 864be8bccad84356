#pragma once

#include "platform/ui/ist_calendar_view.h"

#include <QDate>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

// The date dialogs' corners.
inline constexpr int istPickerCornerRadius = 20;

// A calendar for choosing one business day. Days are India Standard Time calendar days held as
// QDate, which has no zone: the caller passes today as India sees it (todayIst), and the day
// picked comes back exactly as shown, whatever the PC's own time zone.
class IstDatePicker : public QWidget {
    Q_OBJECT
public:
    // initialDay is clamped into [firstDay, lastDay].
    IstDatePicker(QDate firstDay, QDate lastDay, QDate initialDay, QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return m_calendar; }

Q_SIGNALS:
    // A day was confirmed; the dialog closes with it next.
    void chosen(QDate day);

private:
    void choose(QDate day);

    IstCalendarView *m_calendar = nullptr;
};

// Opens the picker as a dialog; the chosen day, or none on Cancel or when dismissed. show gets the
// day as the dialog closes, before the focus goes back to the control that opened it, so that the
// control is heard with the day it now shows (none: only the outcome).
QCoro::Task<std::optional<QDate>> showIstDatePicker(const QWidget *context, QDate firstDay, QDate lastDay,
                                                    QDate initialDay, std::function<void(QDate)> show);
