#pragma once

#include "core/reports/gstr9_models.h"
#include "core/reports/report_repository.h"

// GSTR-9 and its exports.
class Gstr9ReportRepository : public ReportRepository<Gstr9Report> {
public:
    explicit Gstr9ReportRepository(ApiClient api);
};
