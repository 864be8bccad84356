#pragma once

#include "core/reports/gstr2_report_repository.h"
#include "core/reports/report_record_controller.h"

// GSTR-2 of the chosen period, this month first.
class Gstr2ReportController : public ReportRecordController<Gstr2ReportRepository> {
public:
    Gstr2ReportController(Gstr2ReportRepository repository, AuthController &auth, Clock &clock,
                          QObject *parent = nullptr);
};
