#pragma once

#include "core/reports/report_period_selection.h"

#include <QObject>

#include <qcorotask.h>

class Clock;

// The period of a report controller and the seven setters the period selector calls. Each
// setter replaces its fields, notifies and starts load() without waiting, even when the value is
// the one in force. "Today" is the IST day on the clock.
class ReportPeriodControllerMixin : public QObject {
    Q_OBJECT
public:
    const ReportPeriodSelection &period() const { return m_period; }
    // The owner's own choice before the first load; neither notifies nor loads.
    void setPeriod(const ReportPeriodSelection &period) { m_period = period; }
    // The days of the period in force, read afresh each time.
    ReportDayRange range() const;
    QDate today() const;
    Clock &clock() const { return m_clock; }

    void setPeriodType(ReportPeriodType type);
    void setDay(QDate day);
    // Any day of the month.
    void setMonth(QDate month);
    void setYear(int year);
    void setQuarter(int financialYearStart, int quarterIndex);
    void setFinancialYear(int financialYearStart);
    void setCustomRange(ReportDayRange range);

    // Fetches the report of the period in force; never raises.
    virtual QCoro::Task<> load() = 0;

Q_SIGNALS:
    void changed();

protected:
    ReportPeriodControllerMixin(Clock &clock, QObject *parent);

private:
    void change(const ReportPeriodChange &change);

    Clock &m_clock;
    ReportPeriodSelection m_period;
};
