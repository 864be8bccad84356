#pragma once

#include "core/reports/gstr3b_models.h"
#include "core/reports/report_repository.h"

// GSTR-3B and its exports.
class Gstr3bReportRepository : public ReportRepository<Gstr3bReport> {
public:
    explicit Gstr3bReportRepository(ApiClient api);
};
