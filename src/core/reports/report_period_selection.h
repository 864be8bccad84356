#pragma once

#include <QDate>
#include <QList>

#include <optional>

// The kinds of period a dated report covers, in the selector's order.
enum class ReportPeriodType { day, month, year, quarter, financialYear, custom };

// The six types in the order selectors offer them.
inline const QList<ReportPeriodType> everyReportPeriodType{ReportPeriodType::day,     ReportPeriodType::month,
                                                           ReportPeriodType::year,    ReportPeriodType::quarter,
                                                           ReportPeriodType::financialYear, ReportPeriodType::custom};

// Whole business days, first and last included. Report periods are India Standard Time calendar
// days: the dates the user chose are sent as IST days whatever the PC's own zone.
struct ReportDayRange {
    QDate first;
    QDate last;

    friend bool operator==(const ReportDayRange &, const ReportDayRange &) = default;
};

// The fields a change replaces; an empty one keeps the old value (so a custom range can be
// replaced but never cleared).
struct ReportPeriodChange {
    std::optional<ReportPeriodType> type{};
    std::optional<QDate> day{};
    std::optional<QDate> monthAnchor{};
    std::optional<int> year{};
    std::optional<int> financialYearStart{};
    std::optional<int> quarterIndex{};
    std::optional<ReportDayRange> customRange{};
};

// The period a report shows: the kind in force and the last choice of every kind, so going back
// to a kind shows its last choice. The quarter and the financial year share their year.
// Financial year N runs from 1 April N to 31 March N + 1; quarter 1 is April to June.
class ReportPeriodSelection {
public:
    // This month; the day, year, financial year and quarter of today.
    static ReportPeriodSelection initial(QDate today);
    // The financial year and its quarter (1 to 4) that a day falls in.
    static int financialYearStartOf(QDate day);
    static int quarterIndexOf(QDate day);

    ReportPeriodSelection copyWith(const ReportPeriodChange &change) const;
    // The days the kind in force covers. A custom period before any range was picked runs from
    // the first of today's month to today.
    ReportDayRange range(QDate today) const;

    ReportPeriodType type() const { return m_type; }
    QDate day() const { return m_day; }
    // The first day of the chosen month.
    QDate monthAnchor() const { return m_monthAnchor; }
    int year() const { return m_year; }
    int financialYearStart() const { return m_financialYearStart; }
    int quarterIndex() const { return m_quarterIndex; }
    const std::optional<ReportDayRange> &customRange() const { return m_customRange; }

    friend bool operator==(const ReportPeriodSelection &, const ReportPeriodSelection &) = default;

private:
    ReportPeriodSelection() = default;

    ReportPeriodType m_type = ReportPeriodType::month;
    QDate m_day;
    QDate m_monthAnchor;
    int m_year = 0;
    int m_financialYearStart = 0;
    int m_quarterIndex = 1;
    std::optional<ReportDayRange> m_customRange;
};
