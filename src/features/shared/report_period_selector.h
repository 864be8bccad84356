#pragma once

#include "core/reports/report_period_selection.h"

#include <QList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>

class AppTextField;
class AppTheme;
class ChipGroup;
class Clock;
class ReportPeriodControllerMixin;
class QPushButton;

// What the selector reports; a report screen binds them to its controller's period setters.
struct ReportPeriodCallbacks {
    std::function<void(ReportPeriodType)> onTypeChanged;
    std::function<void(QDate)> onDayChanged;
    std::function<void(QDate)> onMonthChanged; // the first of the month
    std::function<void(int)> onYearChanged;
    std::function<void(int, int)> onQuarterChanged; // financial-year start, quarter index
    std::function<void(int)> onFinancialYearChanged;
    std::function<void(ReportDayRange)> onCustomRangeChanged;
};

// The seven period setters of controller, which must outlive the selector.
ReportPeriodCallbacks reportPeriodCallbacksOf(ReportPeriodControllerMixin *controller);

// The period control at the top of a dated report: a chip per allowed kind (none when only one
// is allowed) and a field showing the period in force; a click on the field, or Enter or Space
// on it, opens the kind's picker: a day, four option sheets, or a range of days. It shows the
// selection it is given and keeps nothing: every chip and every pick is reported, the value in
// force included; a dismissed picker reports nothing. Days are IST days, today from the clock.
class ReportPeriodSelector : public QWidget {
    Q_OBJECT
public:
    ReportPeriodSelector(const AppTheme &theme, Clock &clock, QList<ReportPeriodType> allowedTypes,
                         ReportPeriodCallbacks callbacks, QWidget *parent = nullptr);

    void setSelection(const ReportPeriodSelection &selection);
    const ReportPeriodSelection &selection() const { return m_selection; }

    AppTextField *field() const { return m_field; }
    QList<QPushButton *> chips() const;

    // Opens the picker of the kind in force (its scrim keeps a second one from opening);
    // finishes when it closes.
    QCoro::Task<> openPicker();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> pickOption();
    QCoro::Task<> pickDay();
    QCoro::Task<> pickCustomRange();

    Clock &m_clock;
    QList<ReportPeriodType> m_allowedTypes;
    ReportPeriodCallbacks m_callbacks;
    ReportPeriodSelection m_selection;
    // The kinds of period; none when only one is allowed.
    ChipGroup *m_chips = nullptr;
    AppTextField *m_field = nullptr;
};
