#pragma once

#include "core/reports/gstr2_models.h"
#include "core/reports/report_repository.h"

// GSTR-2 and its exports.
class Gstr2ReportRepository : public ReportRepository<Gstr2Report> {
public:
    explicit Gstr2ReportRepository(ApiClient api);
};
