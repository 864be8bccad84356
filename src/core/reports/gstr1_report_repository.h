#pragma once

#include "core/reports/gstr1_report.h"
#include "core/reports/report_repository.h"

// GSTR-1 and its exports.
class Gstr1ReportRepository : public ReportRepository<Gstr1Report> {
public:
    explicit Gstr1ReportRepository(ApiClient api);
};
