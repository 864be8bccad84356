#pragma once

#include "core/reports/report_period_selection.h"

#include <QString>

#include <optional>

// The name a report's export is offered under, without its extension: the report's stem and the
// days it covers, so that the files of two periods never take each other's place. A single day
// is "gstr1_2026-11-05", a whole calendar month "gstr1_2026-11", a financial year
// "gstr1_FY2026-27", any other range "gstr1_2026-11-01_to_2026-11-20"; a report without a period
// is its stem alone.
QString reportFileName(const QString &stem, const std::optional<ReportDayRange> &days);
