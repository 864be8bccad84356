#pragma once

#include "core/reports/hsn_sac_summary_report.h"
#include "core/reports/report_repository.h"

// The sales summary by HSN/SAC and its exports.
class HsnSacReportRepository : public ReportRepository<HsnSacSummaryReport> {
public:
    explicit HsnSacReportRepository(ApiClient api);
};
