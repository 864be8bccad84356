#pragma once

#include "core/reports/gstr9_report_repository.h"
#include "core/reports/report_record_controller.h"

// GSTR-9 of the chosen period; its screen makes that the financial year before the first load.
class Gstr9ReportController : public ReportRecordController<Gstr9ReportRepository> {
public:
    Gstr9ReportController(Gstr9ReportRepository repository, AuthController &auth, Clock &clock,
                          QObject *parent = nullptr);
};
