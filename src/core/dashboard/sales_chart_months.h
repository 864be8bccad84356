#pragma once

#include <QDate>

class Clock;

// The first days of the two months the dashboard's sales chart compares, by the calendar in
// India whatever the machine's own time zone: this month's and the one before (1 December of the
// year before in January).
struct SalesChartMonths {
    QDate thisMonthStart;
    QDate lastMonthStart;

    static SalesChartMonths at(const Clock &clock);
};
