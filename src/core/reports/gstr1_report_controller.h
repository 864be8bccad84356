#pragma once

#include "core/reports/gstr1_report_repository.h"
#include "core/reports/report_record_controller.h"

// GSTR-1 of the chosen period, this month first.
class Gstr1ReportController : public ReportRecordController<Gstr1ReportRepository> {
public:
    Gstr1ReportController(Gstr1ReportRepository repository, AuthController &auth, Clock &clock,
                          QObject *parent = nullptr);
};
