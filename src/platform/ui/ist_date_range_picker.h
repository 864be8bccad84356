#pragma once

#include "platform/ui/ist_calendar_view.h"

#include <QDate>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QPushButton;

// Two India Standard Time calendar days, first and last, both included.
using IstDayRange = std::pair<QDate, QDate>;

// A calendar for choosing a span of business days: the first click picks the start, the next
// one the end (a day before the start starts again from it). Days are IST calendar days held as
// QDate (see IstDatePicker).
class IstDateRangePicker : public QWidget {
    Q_OBJECT
public:
    // The initial range is clamped into [firstDay, lastDay].
    IstDateRangePicker(QDate firstDay, QDate lastDay, IstDayRange initial, QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return m_calendar; }
    // Both days once an end is chosen; the start alone while the end is still open.
    QDate start() const { return m_start; }
    QDate end() const { return m_end; }

Q_SIGNALS:
    // A range was confirmed; the dialog closes with it next.
    void chosen(IstDayRange days);

private:
    void pick(QDate day);
    void refresh();

    IstCalendarView *m_calendar = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_save = nullptr;
    QDate m_start;
    QDate m_end;
};

// Opens the picker as a dialog; the chosen range, or none on Cancel or when dismissed. show gets
// the range as the dialog closes, before the focus goes back to the control that opened it (as
// showIstDatePicker's does).
QCoro::Task<std::optional<IstDayRange>> showIstDateRangePicker(const QWidget *context, QDate firstDay,
                                                               QDate lastDay, IstDayRange initial,
                                                               std::function<void(IstDayRange)> show);
