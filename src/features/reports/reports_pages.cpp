#include "features/reports/reports_pages.h"

#include "features/reports/hsn_sac_report_screen.h"

QWidget *makeHsnSacReportScreen(const StoreSession &session)
{
    return new HsnSacReportScreen(session);
}
