#pragma once

#include "core/reports/gstr3b_report_repository.h"
#include "core/reports/report_record_controller.h"

// GSTR-3B of the chosen period, this month first.
class Gstr3bReportController : public ReportRecordController<Gstr3bReportRepository> {
public:
    Gstr3bReportController(Gstr3bReportRepository repository, AuthController &auth, Clock &clock,
                           QObject *parent = nullptr);
};
