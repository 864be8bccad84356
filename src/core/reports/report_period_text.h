#pragma once

#include "core/reports/report_period_selection.h"

#include <QString>

// How the period selector writes periods.

// The kind's chip: "Day", "Month", "Year", "Quarter", "Financial Year", "Custom".
QString reportPeriodChipText(ReportPeriodType type);
// The field's label: as the chip, but "Custom Range" for a custom period.
QString reportPeriodFieldLabel(ReportPeriodType type);
// "March 2025".
QString reportMonthText(QDate month);
// "FY 2024-25".
QString financialYearText(int financialYearStart);
// "Q4 FY 2024-25 (Jan - Mar 2025)".
QString financialQuarterText(int financialYearStart, int quarterIndex);
// What the field shows for the kind in force: "05/03/2025", "March 2025", "2025", a quarter,
// a financial year, or "01/03/2025 — 15/03/2025".
QString reportPeriodValueText(const ReportPeriodSelection &selection, QDate today);
