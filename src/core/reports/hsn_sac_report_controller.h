#pragma once

#include "core/reports/hsn_sac_report_repository.h"
#include "core/reports/report_record_controller.h"

// The sales summary by HSN/SAC of the chosen period, this month first.
class HsnSacReportController : public ReportRecordController<HsnSacReportRepository> {
public:
    HsnSacReportController(HsnSacReportRepository repository, AuthController &auth, Clock &clock,
                           QObject *parent = nullptr);
};
